#include "core/cleanup.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/termination.h"

namespace {

struct CleanupRegistry {
  std::recursive_mutex mutex;
  std::vector<CleanupHook> hooks;
  bool done = false;
};

// Built on first use, never destroyed: a hook may register or the watcher may clean up while
// static destructors would otherwise already be running.
CleanupRegistry& Registry() {
  static CleanupRegistry* registry = new CleanupRegistry;
  return *registry;
}

}  // namespace

void RegisterCleanup(CleanupHook hook) {
  if (hook == nullptr) return;
  CleanupRegistry& r = Registry();
  std::lock_guard<std::recursive_mutex> lock(r.mutex);
  if (std::find(r.hooks.begin(), r.hooks.end(), hook) == r.hooks.end()) r.hooks.push_back(hook);
}

void CleanupAtExit() {
  CleanupRegistry& r = Registry();
  std::lock_guard<std::recursive_mutex> lock(r.mutex);
  // A hook that itself ends up here (through EndProcess) finds the work marked done.
  if (r.done) return;
  r.done = true;
  while (!r.hooks.empty()) {
    CleanupHook hook = r.hooks.back();
    r.hooks.pop_back();
    hook();
  }
}

void EndProcess() {
  CleanupAtExit();
  ExitProcessNow(0);
}
