// Reading entries of ZIP archives (the theme archives) without trusting what they declare:
// sizes are whatever the entry really delivers, each read is capped by the caller, and entries
// are handed over in memory only, never written to disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// A plain entry name is not empty and holds neither "/" nor "..", so it cannot name anything
// outside the archive's top level.
bool IsPlainEntryName(std::string_view name);

// An archive file opened once and walked as often as its reader needs: a small one is read into
// memory whole, a larger one stays open and is read again at each walk. Closed when it goes away.
struct ZipArchive {
  int fd = -1;
  std::string bytes;
  bool held = false;  // bytes is the whole file
  // What the file was when it was opened, to tell whether the path still names the same file.
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t size = 0;
  int64_t modifiedSeconds = 0;
  int64_t modifiedNanoseconds = 0;

  ZipArchive() = default;
  ZipArchive(ZipArchive&& other) noexcept;
  ZipArchive& operator=(ZipArchive&& other) noexcept;
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;
  ~ZipArchive();
};

// False when path is not a non-empty regular file or cannot be read; the archive is then closed.
// Files of at most memoryCap bytes are read into memory at once. Whether the bytes are a ZIP
// archive is only found out by ReadZipEntries.
bool OpenZipArchive(const std::string& path, size_t memoryCap, ZipArchive* archive);
// True while path names the very file the archive was opened from, unchanged since.
bool IsSameZipFile(const ZipArchive& archive, const std::string& path);
void CloseZipArchive(ZipArchive* archive);

// How many bytes of the named entry to read; 0 skips it.
using ZipEntryFilter = std::function<size_t(const std::string& name)>;
// How far an entry could be read. An entry longer than the cap is one the caller refuses to hold;
// a damaged one is there but its data cannot be had, which callers treat like data that does not
// decode.
enum class ZipEntryRead { Whole, TooLarge, Damaged };
// One read entry: at most the cap's bytes of it (TooLarge: the first cap bytes; Damaged: what
// came before the damage, perhaps nothing).
using ZipEntrySink = std::function<void(const std::string& name, std::string data, ZipEntryRead read)>;

// Walks the regular-file entries with plain names of the archive, in archive order, and hands
// each one that the filter asks for, and that delivers at least one byte or is damaged, to the
// sink.
// False when the archive is not open or cannot be read as a ZIP archive; entries already handed
// over stay valid when the archive turns out damaged further on.
bool ReadZipEntries(const ZipArchive& archive, const ZipEntryFilter& filter, const ZipEntrySink& sink);
