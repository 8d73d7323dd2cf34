#include "core/startup.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/file_system.h"
#include "platform/shell.h"
#include "platform/single_instance.h"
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

struct TrackedTemporaryFile {
  std::mutex mutex;
  std::string path;
};

TrackedTemporaryFile& TemporaryFile() {
  static TrackedTemporaryFile* tracked = new TrackedTemporaryFile;
  return *tracked;
}

void RemoveTrackedTemporaryFile() {
  TrackedTemporaryFile& t = TemporaryFile();
  std::lock_guard<std::mutex> lock(t.mutex);
  if (!t.path.empty()) RemoveFile(t.path);
  t.path.clear();
}

}  // namespace

std::string FormatVersion(int32_t version) {
  std::string text = std::to_string(version);
  // Each dot goes before a character that exists: one digit stays "1", two give "1.0".
  if (text.size() > 1) text.insert(1, ".");
  if (text.size() > 3) text.insert(3, ".");
  if (!text.empty() && text.back() == '0') text.resize(std::min<size_t>(3, text.size()));
  return text;
}

std::string GetProgramTitle(const std::string& name, int32_t version) {
  return name + " " + FormatVersion(version);
}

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

TemporaryFileGuard::TemporaryFileGuard(const std::string& path) {
  // Registered before the lock is taken: CleanupAtExit holds its own lock while the hook waits
  // for this one.
  RegisterCleanup(&RemoveTrackedTemporaryFile);
  TrackedTemporaryFile& t = TemporaryFile();
  std::lock_guard<std::mutex> lock(t.mutex);
  t.path = path;
}

TemporaryFileGuard::~TemporaryFileGuard() {
  TrackedTemporaryFile& t = TemporaryFile();
  std::lock_guard<std::mutex> lock(t.mutex);
  t.path.clear();
}

void WatchConsoleClose() { StartTerminationWatch(&CleanupAtExit); }

int EnsureSingleInstance(const std::string& name) {
  int handle = AcquireInstanceLock(name);
  if (handle < 0) EndProcess();
  return handle;
}

int ReleaseSingleInstance(int handle) {
  ReleaseInstanceLock(handle);
  return 0;
}

int OpenWithShell(const std::string& target) {
  LaunchDesktopOpener(target);
  return 0;
}
