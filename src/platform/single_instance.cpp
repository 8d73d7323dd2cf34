#include "platform/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

// The title is ours, but a '/' would silently turn it into a subfolder.
std::string FileNamePart(const std::string& name) {
  std::string out = name;
  for (char& c : out) {
    if (c == '/') c = '_';
  }
  return out;
}

std::string EnvFolder(const char* variable) {
  const char* v = std::getenv(variable);
  if (v == nullptr || *v == '\0') return {};
  std::string folder = v;
  if (folder.back() != '/') folder.push_back('/');
  return folder;
}

enum class LockResult { Held, Busy, Unavailable };

LockResult TryLock(const std::string& path, int* fd) {
  // O_NOFOLLOW: in a shared temp folder another user could plant a link in place of the file.
  int f = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (f < 0) return LockResult::Unavailable;
  while (flock(f, LOCK_EX | LOCK_NB) != 0) {
    int err = errno;
    if (err == EINTR) continue;
    close(f);
    return err == EWOULDBLOCK ? LockResult::Busy : LockResult::Unavailable;
  }
  *fd = f;
  return LockResult::Held;
}

}  // namespace

std::string InstanceLockPath(const std::string& name, bool runtimeFolder) {
  if (runtimeFolder) {
    std::string folder = EnvFolder("XDG_RUNTIME_DIR");
    if (folder.empty()) return {};
    return folder + FileNamePart(name) + ".lock";
  }
  std::string folder = EnvFolder("TMPDIR");
  if (folder.empty()) folder = "/tmp/";
  return folder + FileNamePart(name) + "-" + std::to_string(getuid()) + ".lock";
}

int AcquireInstanceLock(const std::string& name) {
  int fd = -1;
  std::string runtimePath = InstanceLockPath(name, true);
  if (!runtimePath.empty()) {
    LockResult r = TryLock(runtimePath, &fd);
    if (r == LockResult::Held) return fd;
    if (r == LockResult::Busy) return -1;
    // An unusable runtime folder (a stale variable after su, a removed folder) falls back to the
    // temp folder rather than stopping every start.
  }
  return TryLock(InstanceLockPath(name, false), &fd) == LockResult::Held ? fd : -1;
}

void ReleaseInstanceLock(int handle) {
  if (handle >= 0) close(handle);
}
