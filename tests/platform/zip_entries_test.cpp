#include "platform/zip_entries.h"

#include "platform/file_system.h"
#include "support/test_util.h"
#include "support/zip_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

using Walked = std::vector<std::pair<std::string, std::string>>;

Walked WalkAll(const ZipArchive& archive, bool* ok) {
  Walked walked;
  *ok = ReadZipEntries(
      archive, [](const std::string&) { return size_t{1} << 20; },
      [&](const std::string& name, std::string data, ZipEntryRead) { walked.push_back({name, std::move(data)}); });
  return walked;
}

// Held in memory or read from the open file, an archive walks the same every time, and stays the
// file it was opened from until that file changes.
TEST(ZipArchiveTest, HeldAndOpenArchivesWalkAlike) {
  testutil::TempDir dir;
  const std::string path = dir.File("a.zip");
  ziptest::WriteZip(path, {{"one", "first"}, {"sub/two", "not plain"}, {"three", std::string(70000, 'x')}});
  const Walked expected = {{"one", "first"}, {"three", std::string(70000, 'x')}};
  const struct {
    const char* what;
    size_t memoryCap;
    bool held;
  } cases[] = {{"held", SIZE_MAX, true}, {"open file", 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ZipArchive archive;
    ASSERT_TRUE(OpenZipArchive(path, c.memoryCap, &archive));
    EXPECT_EQ(archive.held, c.held);
    for (int walk = 0; walk < 2; ++walk) {
      bool ok = false;
      EXPECT_EQ(WalkAll(archive, &ok), expected) << walk;
      EXPECT_TRUE(ok);
    }
    EXPECT_TRUE(IsSameZipFile(archive, path));
    EXPECT_FALSE(IsSameZipFile(archive, dir.File("other.zip")));
    ZipArchive moved = std::move(archive);
    bool ok = false;
    EXPECT_EQ(WalkAll(moved, &ok), expected);
    EXPECT_FALSE(ReadZipEntries(archive, [](const std::string&) { return size_t{1}; },
                                [](const std::string&, std::string, ZipEntryRead) {}));
  }

  ZipArchive before;
  ASSERT_TRUE(OpenZipArchive(path, SIZE_MAX, &before));
  ziptest::WriteZip(path, {{"one", "changed"}});
  EXPECT_FALSE(IsSameZipFile(before, path));
}

TEST(ZipArchiveTest, OnlyNonEmptyRegularFilesOpen) {
  testutil::TempDir dir;
  ASSERT_TRUE(WriteWholeFile(dir.File("empty.zip"), ""));
  ASSERT_TRUE(MakeFolder(dir.File("folder.zip")));
  ASSERT_EQ(mkfifo(dir.File("pipe.zip").c_str(), 0600), 0);  // must not block
  for (const char* name : {"missing.zip", "empty.zip", "folder.zip", "pipe.zip"}) {
    ZipArchive archive;
    EXPECT_FALSE(OpenZipArchive(dir.File(name), SIZE_MAX, &archive)) << name;
  }
  // Bytes that are no archive open as a file, but cannot be walked, from memory or from the file.
  ASSERT_TRUE(WriteWholeFile(dir.File("junk.zip"), "not an archive"));
  for (size_t cap : {size_t{0}, SIZE_MAX}) {
    ZipArchive archive;
    ASSERT_TRUE(OpenZipArchive(dir.File("junk.zip"), cap, &archive));
    bool ok = true;
    EXPECT_TRUE(WalkAll(archive, &ok).empty());
    EXPECT_FALSE(ok) << cap;
  }
}

}  // namespace
