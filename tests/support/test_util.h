// Helpers every suite shares: a private temporary folder and whole-file reads and writes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testutil {

// A fresh folder under /tmp, removed with everything in it when the object goes away.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The folder's path, ending with '/'.
  const std::string& path() const { return path_; }
  // path() + name.
  std::string File(const std::string& name) const { return path_ + name; }

 private:
  std::string path_;
};

std::vector<uint8_t> ReadFileBytes(const std::string& path);
bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);
bool WriteFileText(const std::string& path, const std::string& text);
std::string ReadFileText(const std::string& path);

// The names of the folder's entries, sorted in byte order; none when it cannot be read.
std::vector<std::string> EntryNames(const std::string& folder);

// The process's local time zone set to zone (a TZ value such as "America/New_York") while the
// object lives; the previous one is restored after.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const std::string& zone);
  ~ScopedTimeZone();
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  bool had_ = false;
  std::string previous_;
};

// Absolute path of a file in the source tree (tests/data/..., samples/...).
std::string SourcePath(const std::string& relative);

}  // namespace testutil
