#include "core/temporary_file_guard.h"

#include <mutex>

#include "core/cleanup.h"
#include "platform/file_system.h"

namespace {

struct TrackedTemporaryFile {
  std::mutex mutex;
  std::string path;
};

// Never destroyed, like the clean-up registry whose hook reads it.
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
