// ZIP archives for tests, written with libarchive's own writer.
#pragma once

#include <string>
#include <vector>

namespace ziptest {

struct Entry {
  std::string name;
  std::string data;
};

// Writes the entries in order as regular files; a failed step fails the calling test.
void WriteZip(const std::string& path, const std::vector<Entry>& entries);

}  // namespace ziptest
