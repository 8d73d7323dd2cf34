#include "platform/zip_entries.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <utility>

namespace {

struct ArchiveCloser {
  void operator()(archive* a) const { archive_read_free(a); }
};

struct FdCloser {
  int fd;
  ~FdCloser() {
    if (fd >= 0) close(fd);
  }
};

std::string EntryName(archive_entry* entry) {
  const char* utf8 = archive_entry_pathname_utf8(entry);
  if (utf8) return utf8;
  const char* raw = archive_entry_pathname(entry);
  return raw ? raw : "";
}

// Reads at most cap bytes, then probes for one more to tell a whole entry from a longer one.
ZipEntryRead ReadCapped(archive* a, size_t cap, std::string* data) {
  char buffer[16384];
  while (data->size() < cap) {
    const size_t want = std::min(sizeof(buffer), cap - data->size());
    const la_ssize_t got = archive_read_data(a, buffer, want);
    if (got < 0) return ZipEntryRead::Damaged;
    if (got == 0) return ZipEntryRead::Whole;
    data->append(buffer, static_cast<size_t>(got));
  }
  char probe;
  const la_ssize_t more = archive_read_data(a, &probe, 1);
  if (more < 0) return ZipEntryRead::Damaged;
  return more == 0 ? ZipEntryRead::Whole : ZipEntryRead::TooLarge;
}

}  // namespace

bool IsPlainEntryName(std::string_view name) {
  return !name.empty() && name.find('/') == std::string_view::npos && name.find("..") == std::string_view::npos;
}

ZipArchive::ZipArchive(ZipArchive&& other) noexcept { *this = std::move(other); }

ZipArchive& ZipArchive::operator=(ZipArchive&& other) noexcept {
  if (this != &other) {
    CloseZipArchive(this);
    fd = std::exchange(other.fd, -1);
    bytes = std::move(other.bytes);
    held = std::exchange(other.held, false);
    device = other.device;
    inode = other.inode;
    size = other.size;
    modifiedSeconds = other.modifiedSeconds;
    modifiedNanoseconds = other.modifiedNanoseconds;
    other.bytes.clear();
  }
  return *this;
}

ZipArchive::~ZipArchive() { CloseZipArchive(this); }

void CloseZipArchive(ZipArchive* archive) {
  if (archive->fd >= 0) close(archive->fd);
  archive->fd = -1;
  archive->bytes.clear();
  archive->bytes.shrink_to_fit();
  archive->held = false;
}

bool OpenZipArchive(const std::string& path, size_t memoryCap, ZipArchive* archive) {
  CloseZipArchive(archive);
  // O_NONBLOCK so that a FIFO put where an archive belongs cannot stall the start; it is
  // refused by the regular-file check right after.
  FdCloser file{open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  if (file.fd < 0) return false;
  struct stat info {};
  if (fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0) return false;
  const int flags = fcntl(file.fd, F_GETFL);
  if (flags >= 0) fcntl(file.fd, F_SETFL, flags & ~O_NONBLOCK);
  archive->device = static_cast<uint64_t>(info.st_dev);
  archive->inode = static_cast<uint64_t>(info.st_ino);
  archive->size = static_cast<int64_t>(info.st_size);
  archive->modifiedSeconds = static_cast<int64_t>(info.st_mtim.tv_sec);
  archive->modifiedNanoseconds = static_cast<int64_t>(info.st_mtim.tv_nsec);
  if (static_cast<uint64_t>(info.st_size) > memoryCap) {
    archive->fd = std::exchange(file.fd, -1);
    return true;
  }
  // A file that shrinks while it is read is taken as far as it goes, as a walk of the open file
  // would take it.
  std::string bytes(static_cast<size_t>(info.st_size), '\0');
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = read(file.fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  bytes.resize(done);
  archive->bytes = std::move(bytes);
  archive->held = true;
  return true;
}

bool IsSameZipFile(const ZipArchive& archive, const std::string& path) {
  if (!archive.held && archive.fd < 0) return false;
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return false;
  return static_cast<uint64_t>(info.st_dev) == archive.device && static_cast<uint64_t>(info.st_ino) == archive.inode &&
         static_cast<int64_t>(info.st_size) == archive.size &&
         static_cast<int64_t>(info.st_mtim.tv_sec) == archive.modifiedSeconds &&
         static_cast<int64_t>(info.st_mtim.tv_nsec) == archive.modifiedNanoseconds;
}

bool ReadZipEntries(const ZipArchive& source, const ZipEntryFilter& filter, const ZipEntrySink& sink) {
  std::unique_ptr<archive, ArchiveCloser> a(archive_read_new());
  if (!a) return false;
  archive_read_support_format_zip(a.get());
  if (source.held) {
    if (source.bytes.empty()) return false;
    if (archive_read_open_memory(a.get(), source.bytes.data(), source.bytes.size()) != ARCHIVE_OK) return false;
  } else {
    if (source.fd < 0 || lseek(source.fd, 0, SEEK_SET) != 0) return false;
    if (archive_read_open_fd(a.get(), source.fd, 65536) != ARCHIVE_OK) return false;
  }

  archive_entry* entry = nullptr;
  for (;;) {
    const int status = archive_read_next_header(a.get(), &entry);
    if (status == ARCHIVE_EOF) break;
    if (status < ARCHIVE_WARN) break;  // the rest of a damaged archive cannot be walked
    if (archive_entry_filetype(entry) != AE_IFREG) continue;
    const std::string name = EntryName(entry);
    if (!IsPlainEntryName(name)) continue;
    const size_t cap = filter(name);
    if (cap == 0) continue;
    std::string data;
    const ZipEntryRead read = ReadCapped(a.get(), cap, &data);
    if (!data.empty() || read == ZipEntryRead::Damaged) sink(name, std::move(data), read);
  }
  return true;
}
