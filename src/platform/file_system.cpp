#include "platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

// stat follows symbolic links, so a link whose target is gone counts as naming nothing.
bool StatPath(const std::string& path, struct stat* st) {
  return !path.empty() && stat(path.c_str(), st) == 0;
}

bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    // write may take fewer bytes than asked for, so each round goes on from done; a call broken
    // off by a signal is simply repeated.
    const ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

int64_t GetFileSize(const std::string& path) {
  struct stat st {};
  if (!StatPath(path, &st)) return -1;
  // A folder has an st_size of its own, so it must be sorted out before the size is returned.
  if (S_ISDIR(st.st_mode)) return -2;
  return static_cast<int64_t>(st.st_size);
}

bool PathExists(const std::string& path) {
  struct stat st {};
  return StatPath(path, &st);
}

bool IsFolder(const std::string& path) {
  struct stat st {};
  return StatPath(path, &st) && S_ISDIR(st.st_mode);
}

bool IsFile(const std::string& path) {
  struct stat st {};
  return StatPath(path, &st) && !S_ISDIR(st.st_mode);
}

bool ListFolder(const std::string& folder, std::vector<FolderEntry>* entries) {
  entries->clear();
  if (folder.empty()) return false;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return false;
  std::string base = folder;
  if (base.back() != '/') base += '/';
  while (struct dirent* d = readdir(dir)) {
    std::string name = d->d_name;
    if (name == "." || name == "..") continue;
    FolderEntry entry;
    entry.name = name;
    // d_type saves a stat for each entry. Links, and file systems that do not report a type, need
    // IsFolder, which follows the link; a dangling link ends up as a non-folder.
    if (d->d_type == DT_DIR) {
      entry.isFolder = true;
    } else if (d->d_type == DT_LNK || d->d_type == DT_UNKNOWN) {
      entry.isFolder = IsFolder(base + name);
    }
    entries->push_back(std::move(entry));
  }
  closedir(dir);
  // readdir promises no order. The comparison is by bytes, so "B" comes before "a".
  std::sort(entries->begin(), entries->end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  return true;
}

bool MakeFolder(const std::string& path) {
  if (path.empty()) return false;
  if (mkdir(path.c_str(), 0777) == 0) return true;
  // EEXIST is also reported when a file holds the name, so only a folder, or a link to one, counts
  // as success.
  return errno == EEXIST && IsFolder(path);
}

bool GetFileIdentity(const std::string& path, FileIdentity* identity) {
  struct stat st {};
  if (!StatPath(path, &st)) return false;
  identity->device = static_cast<uint64_t>(st.st_dev);
  identity->inode = static_cast<uint64_t>(st.st_ino);
  return true;
}

bool IsSameFile(const std::string& a, const std::string& b) {
  FileIdentity ia, ib;
  return GetFileIdentity(a, &ia) && GetFileIdentity(b, &ib) && ia == ib;
}

bool GetModificationTime(const std::string& path, FileTime* time) {
  struct stat st {};
  if (!StatPath(path, &st)) return false;
  time->seconds = static_cast<int64_t>(st.st_mtim.tv_sec);
  time->nanoseconds = static_cast<int32_t>(st.st_mtim.tv_nsec);
  return true;
}

bool SetModificationTime(const std::string& path, const FileTime& time) {
  if (path.empty()) return false;
  struct timespec times[2];
  times[0].tv_sec = 0;
  // UTIME_OMIT leaves the access time alone and makes the kernel ignore the tv_sec beside it.
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = static_cast<time_t>(time.seconds);
  times[1].tv_nsec = time.nanoseconds;
  return utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

bool RenamePath(const std::string& from, const std::string& to) {
  return !from.empty() && !to.empty() && rename(from.c_str(), to.c_str()) == 0;
}

// unlink works on the name itself: a symbolic link is removed, not the file it points to.
bool RemoveFile(const std::string& path) { return !path.empty() && unlink(path.c_str()) == 0; }

bool MayReplaceFile(const std::string& path) {
  struct stat st {};
  if (path.empty()) return false;
  // A dangling link counts as nothing there: the rename replaces the link, not a file.
  if (stat(path.c_str(), &st) != 0) return errno == ENOENT;
  return S_ISREG(st.st_mode) && faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

bool MoveIntoPlace(const std::string& finished, const std::string& target) {
  if (MayReplaceFile(target) && RenamePath(finished, target)) return true;
  RemoveFile(finished);
  return false;
}

OutputFile::~OutputFile() {
  if (stream) fclose(stream);
}

bool OpenOutputFile(const std::string& path, OutputFile* file) {
  if (file->stream) fclose(file->stream);
  file->failed = false;
  file->stream = path.empty() ? nullptr : fopen(path.c_str(), "w+be");
  if (!file->stream) file->failed = true;
  return file->stream != nullptr;
}

bool WriteOutputFile(OutputFile* file, const void* data, size_t size) {
  if (!file->stream || file->failed) return false;
  if (size > 0) WriteOutputItems(file, data, 1, size);
  return !file->failed;
}

size_t WriteOutputItems(OutputFile* file, const void* data, size_t size, size_t count) {
  const size_t written = fwrite(data, size, count, file->stream);
  if (written != count) file->failed = true;
  return written;
}

int SeekOutputFile(OutputFile* file, long offset, int origin) {
  const int result = fseek(file->stream, offset, origin);
  if (result != 0) file->failed = true;
  return result;
}

long TellOutputFile(OutputFile* file) { return ftell(file->stream); }

bool CloseOutputFile(OutputFile* file) {
  if (!file->stream) return false;
  bool ok = !file->failed && ferror(file->stream) == 0;
  ok = fflush(file->stream) == 0 && ok;
  ok = fclose(file->stream) == 0 && ok;
  file->stream = nullptr;
  file->failed = !ok;
  return ok;
}

namespace {

// Only regular files: O_NONBLOCK keeps the open of a pipe from waiting for a writer, and the
// check refuses it before any read.
int OpenRegularFile(const std::string& path, struct stat* st) {
  if (path.empty()) return -1;
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  // The check uses the open descriptor, not the path, so the type and size belong to the very file
  // that will be read, even if the path is renamed meanwhile.
  if (fstat(fd, st) != 0 || !S_ISREG(st->st_mode)) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

ReadableFile::~ReadableFile() {
  if (fd >= 0) close(fd);
}

bool OpenReadableFile(const std::string& path, ReadableFile* file) {
  // A ReadableFile may be used again: its former descriptor is closed first, and a failed open
  // leaves it at -1 with size 0.
  if (file->fd >= 0) close(file->fd);
  file->fd = -1;
  file->size = 0;
  struct stat st {};
  const int fd = OpenRegularFile(path, &st);
  if (fd < 0) return false;
  file->fd = fd;
  file->size = static_cast<uint64_t>(st.st_size);
  return true;
}

size_t ReadFileAt(const ReadableFile& file, uint64_t offset, void* out, size_t length) {
  if (file.fd < 0) return 0;
  size_t done = 0;
  while (done < length) {
    // pread leaves the descriptor's position alone, so calls do not depend on each other. With
    // offset 100 and length 10, a first read of 4 bytes is followed by a request for 6 at 104.
    const ssize_t n = pread(file.fd, static_cast<char*>(out) + done, length - done,
                            static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

bool ReadWholeFile(const std::string& path, std::string* data) {
  data->clear();
  struct stat st {};
  const int fd = OpenRegularFile(path, &st);
  if (fd < 0) return false;
  // On success the stream owns fd and fclose closes it; only when fdopen fails must it be closed
  // by hand.
  FILE* f = fdopen(fd, "rb");
  if (!f) {
    close(fd);
    return false;
  }
  char buffer[65536];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) data->append(buffer, n);
  // fread returns 0 both at the end and on an error, and only ferror tells them apart. After a
  // failure data may hold the part read so far.
  bool ok = !ferror(f);
  fclose(f);
  return ok;
}

bool WriteWholeFile(const std::string& path, const std::string& data) {
  OutputFile file;
  return OpenOutputFile(path, &file) && WriteOutputFile(&file, data.data(), data.size()) &&
         CloseOutputFile(&file);
}

namespace {

// A name beside the target that no other file has yet, created with the given mode (less the
// umask); -1 when none could be made.
int CreateTemporaryBeside(const std::string& folderPrefix, const std::string& name, mode_t mode,
                          std::string* temp) {
  static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = folderPrefix + "." + name + ".";
    // The process id keeps two processes with the same random() sequence apart, and the attempt
    // number varies the bits between tries.
    uint64_t bits = (static_cast<uint64_t>(random()) << 31) ^ static_cast<uint64_t>(random()) ^
                    (static_cast<uint64_t>(getpid()) << 20) ^ static_cast<uint64_t>(attempt);
    for (int i = 0; i < 6; ++i) {
      // Takes base-62 digits from the low end: bits of 125 gives '1' (125 % 62), then '2' (125 /
      // 62), then four times '0'.
      candidate += kDigits[bits % 62];
      bits /= 62;
    }
    // O_EXCL checks and creates in one step, so a name taken by anyone else fails with EEXIST and
    // the next candidate is tried. Other errors would not be cured by a new name.
    const int fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) {
      *temp = candidate;
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

// A failure is remembered in the writer: some bytes may already be missing from the file, so no
// later write or commit may succeed.
bool FlushAtomicBuffer(AtomicFileWriter* writer) {
  if (writer->failed) return false;
  if (!WriteAll(writer->fd, writer->buffer)) writer->failed = true;
  writer->buffer.clear();
  return !writer->failed;
}

}  // namespace

bool BeginAtomicFile(AtomicFileWriter* writer, const std::string& givenPath,
                     NewFileAccess access) {
  *writer = AtomicFileWriter();
  if (givenPath.empty() || givenPath.back() == '/') return false;
  // A linked file is replaced where it really lives, so the link itself survives.
  std::string path = givenPath;
  if (char* real = realpath(givenPath.c_str(), nullptr)) {
    path = real;
    free(real);
  }
  if (!MayReplaceFile(path)) return false;
  struct stat existing {};
  const bool exists = stat(path.c_str(), &existing) == 0;
  const size_t slash = path.rfind('/');
  const std::string prefix = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);

  // A private file (settings) is readable by its owner only; an ordinary one (an exported list)
  // gets what any newly created file of this user gets.
  const mode_t mode = access == NewFileAccess::Private ? 0600 : 0666;
  const int fd = CreateTemporaryBeside(prefix, name, mode, &writer->temp);
  if (fd < 0) return false;
  // Keep the permissions of the file being replaced.
  if (exists && S_ISREG(existing.st_mode)) fchmod(fd, existing.st_mode & 07777);
  writer->fd = fd;
  writer->path = path;
  writer->folder = prefix.empty() ? std::string(".") : prefix;
  return true;
}

bool WriteAtomicFile(AtomicFileWriter* writer, std::string_view data) {
  if (writer->fd < 0 || writer->failed) return false;
  writer->buffer.append(data);
  // Small pieces gather until 64 KiB are reached, so true may mean only that the data was
  // buffered; a disk error can surface in a later write or in the commit.
  if (writer->buffer.size() >= 65536) return FlushAtomicBuffer(writer);
  return true;
}

bool CommitAtomicFile(AtomicFileWriter* writer) {
  if (writer->fd < 0) return false;
  // The data must reach the disk before the rename, or a crash could leave the target's name on an
  // incomplete file.
  bool ok = FlushAtomicBuffer(writer) && fsync(writer->fd) == 0;
  ok = close(writer->fd) == 0 && ok;
  writer->fd = -1;
  if (ok) ok = rename(writer->temp.c_str(), writer->path.c_str()) == 0;
  if (!ok) {
    unlink(writer->temp.c_str());
    writer->failed = true;
    return false;
  }
  // Make the rename itself survive a crash.
  const int dirFd = open(writer->folder.c_str(), O_RDONLY | O_DIRECTORY);
  // The new file is already in place here, so a folder that cannot be opened or synced does not
  // turn the result into a failure.
  if (dirFd >= 0) {
    fsync(dirFd);
    close(dirFd);
  }
  return true;
}

std::string GetWorkingFolder() {
  std::vector<char> buffer(4096);
  for (;;) {
    if (getcwd(buffer.data(), buffer.size())) {
      std::string folder(buffer.data());
      // Linux can report a folder outside the process's root with a name that does not start with
      // '/'; such a name is no usable path.
      if (folder.empty() || folder[0] != '/') return "./";
      if (folder.back() != '/') folder += '/';
      return folder;
    }
    // ERANGE means the buffer was too short, so it doubles from 4096 to 8192 and onwards; other
    // errors end the search.
    if (errno != ERANGE) return "./";
    buffer.resize(buffer.size() * 2);
  }
}

void AbandonAtomicFile(AtomicFileWriter* writer) {
  // After a commit, successful or not, fd is -1, so abandoning then touches nothing.
  if (writer->fd < 0) return;
  close(writer->fd);
  writer->fd = -1;
  unlink(writer->temp.c_str());
}

bool ReplaceFileAtomically(const std::string& path, const std::string& data,
                           NewFileAccess access) {
  AtomicFileWriter writer;
  if (!BeginAtomicFile(&writer, path, access)) return false;
  if (!WriteAtomicFile(&writer, data)) {
    AbandonAtomicFile(&writer);
    return false;
  }
  // A failed commit removes the temporary file itself, so only a failed write needs the explicit
  // abandon.
  return CommitAtomicFile(&writer);
}

// With FilePart this splits a path without loss: "/a/b" gives "/a/" and "b", while "b" gives an
// empty folder and "b".
std::string FolderPart(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string FilePart(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string WithTrailingSlash(std::string folder) {
  // An empty folder is left alone because adding '/' would turn a relative path into one from the
  // root.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}
