#include "platform/file_system.h"
#include "support/test_util.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string_view>

#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace {

class FileSystemTest : public ::testing::Test {
 protected:
  testutil::TempDir temp_;
  // Set from temp_, so it must stay declared after it. The tests append names directly, which
  // needs a path ending in a slash.
  const std::string root_ = temp_.path();
};

// Restores the time zone after a test that changes it.
struct ZoneScope {
  explicit ZoneScope(const char* zone) {
    // The old value is copied into a string before setenv runs, because setenv may invalidate the
    // pointer that getenv returned.
    const char* old = getenv("TZ");
    hadOld = old != nullptr;
    if (hadOld) oldValue = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ZoneScope() {
    // An unset TZ differs from an empty one, so hadOld decides between restoring the value and
    // removing the variable.
    if (hadOld) setenv("TZ", oldValue.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }
  bool hadOld = false;
  std::string oldValue;
};

TEST_F(FileSystemTest, ListsByteOrderWithFoldersAndLinks) {
  ASSERT_TRUE(WriteWholeFile(root_ + "b.ico", "x"));
  ASSERT_TRUE(WriteWholeFile(root_ + "B.ico", "x"));
  // The name starts with byte 0xC3. Compared as unsigned it sorts after the ASCII names; as a
  // signed char it would be -61 and come first.
  ASSERT_TRUE(WriteWholeFile(root_ + "\xC3\xA9.ico", "x"));
  ASSERT_TRUE(MakeFolder(root_ + "a"));
  ASSERT_TRUE(MakeFolder(root_ + "a"));  // an existing folder counts as made
  ASSERT_EQ(symlink((root_ + "a").c_str(), (root_ + "link").c_str()), 0);
  ASSERT_EQ(symlink((root_ + "missing").c_str(), (root_ + "dangling").c_str()), 0);

  std::vector<FolderEntry> entries;
  ASSERT_TRUE(ListFolder(root_, &entries));
  std::vector<std::string> names;
  for (const auto& e : entries) names.push_back(e.name + (e.isFolder ? "/" : ""));
  // isFolder follows links: the link to a folder gets a slash, while the dangling link is still
  // listed, but as a non-folder.
  EXPECT_EQ(names, (std::vector<std::string>{"B.ico", "a/", "b.ico", "dangling", "link/",
                                             "\xC3\xA9.ico"}));
  // entries still holds six items from the first call, so the check below shows that a failed
  // listing empties it.
  EXPECT_FALSE(ListFolder(root_ + "missing/", &entries));
  EXPECT_TRUE(entries.empty());
}

TEST_F(FileSystemTest, SizesIdentityRenameRemove) {
  ASSERT_TRUE(WriteWholeFile(root_ + "empty", ""));
  ASSERT_TRUE(WriteWholeFile(root_ + "three", "abc"));
  EXPECT_EQ(GetFileSize(root_ + "empty"), 0);
  EXPECT_EQ(GetFileSize(root_ + "three"), 3);
  // Negative results keep failures apart from an empty file, whose size is 0: -1 for a missing
  // path, -2 for a folder.
  EXPECT_EQ(GetFileSize(root_ + "none"), -1);
  EXPECT_EQ(GetFileSize(root_), -2);
  EXPECT_TRUE(IsFolder(root_));
  EXPECT_FALSE(IsFile(root_));
  EXPECT_TRUE(IsFile(root_ + "three"));

  ASSERT_EQ(link((root_ + "three").c_str(), (root_ + "hard").c_str()), 0);
  // A hard link and a path with "./" both differ as text, so identity cannot come from comparing
  // the strings.
  EXPECT_TRUE(IsSameFile(root_ + "three", root_ + "hard"));
  EXPECT_TRUE(IsSameFile(root_ + "three", root_ + "./three"));
  EXPECT_FALSE(IsSameFile(root_ + "three", root_ + "empty"));
  EXPECT_FALSE(IsSameFile(root_ + "three", root_ + "none"));

  ASSERT_TRUE(RenamePath(root_ + "three", root_ + "empty"));  // replaces the target
  std::string data;
  ASSERT_TRUE(ReadWholeFile(root_ + "empty", &data));
  EXPECT_EQ(data, "abc");
  EXPECT_FALSE(PathExists(root_ + "three"));
  EXPECT_TRUE(RemoveFile(root_ + "empty"));
  EXPECT_FALSE(RemoveFile(root_ + "empty"));
}

TEST_F(FileSystemTest, WholeFileReadTakesOnlyRegularFiles) {
  std::string data = "stale";
  ASSERT_TRUE(WriteWholeFile(root_ + "list.txt", "a\r\nb"));
  EXPECT_TRUE(ReadWholeFile(root_ + "list.txt", &data));
  EXPECT_EQ(data, "a\r\nb");
  // A pipe without a writer and an endless device must fail at once, not block or grow.
  ASSERT_EQ(mkfifo((root_ + "pipe").c_str(), 0600), 0);
  EXPECT_FALSE(ReadWholeFile(root_ + "pipe", &data));
  EXPECT_FALSE(ReadWholeFile("/dev/zero", &data));
  EXPECT_FALSE(ReadWholeFile(root_, &data));
  EXPECT_FALSE(ReadWholeFile(root_ + "missing", &data));
  // The string held the list's text before the refused reads, so finding it empty shows that a
  // failed read clears it.
  EXPECT_TRUE(data.empty());
}

TEST_F(FileSystemTest, ModificationTimeKeepsAccessTime) {
  std::string path = root_ + "f";
  ASSERT_TRUE(WriteWholeFile(path, "x"));
  // utimensat takes the access time first and the modification time second.
  struct timespec times[2] = {{1000000, 0}, {2000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  ASSERT_TRUE(SetModificationTime(path, {1600000000, 250000000}));
  FileTime t;
  ASSERT_TRUE(GetModificationTime(path, &t));
  EXPECT_EQ(t, (FileTime{1600000000, 250000000}));
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  // The access time must still be the 1000000 set above, although changing a file's times takes a
  // value for both.
  EXPECT_EQ(st.st_atim.tv_sec, 1000000);
  EXPECT_FALSE(SetModificationTime(root_ + "none", t));
}

TEST_F(FileSystemTest, ReplaceKeepsPermissionsAndLeavesNoTemporaryFile) {
  namespace fs = std::filesystem;
  const std::string target = root_ + "config.ini";

  ASSERT_TRUE(ReplaceFileAtomically(target, "first"));
  // Mode 0640 is set between two replacements, so the second one has to carry it over to the new
  // content.
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(ReplaceFileAtomically(target, "second\r\n"));
  std::string data;
  ASSERT_TRUE(ReadWholeFile(target, &data));
  EXPECT_EQ(data, "second\r\n");
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // The one entry is config.ini itself; a temporary file left behind would make it two.
  EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 1);

  const std::string link = root_ + "link.ini";
  fs::create_symlink(target, link);
  ASSERT_TRUE(ReplaceFileAtomically(link, "third"));
  // Writing through the link changes the file it points to. Renaming a new file over the link
  // would have turned it into a regular file.
  EXPECT_TRUE(fs::is_symlink(link));
  ASSERT_TRUE(ReadWholeFile(target, &data));
  EXPECT_EQ(data, "third");

  EXPECT_FALSE(ReplaceFileAtomically(root_ + "no/such/file", "x"));
  EXPECT_FALSE(ReplaceFileAtomically(root_, "x"));
  EXPECT_FALSE(ReplaceFileAtomically("", "x"));
}

TEST_F(FileSystemTest, ReplaceLeavesAReadOnlyTargetAlone) {
  // Permission bits do not stop the superuser, so the refusal expected below would not happen.
  if (geteuid() == 0) GTEST_SKIP() << "the superuser may write every file";
  const std::string target = root_ + "config.ini";
  ASSERT_TRUE(WriteWholeFile(target, "kept"));
  ASSERT_EQ(chmod(target.c_str(), 0444), 0);
  // Renaming over a file needs write permission on the folder, not on the file, so mode 0444 alone
  // would not stop a replacement made that way.
  EXPECT_FALSE(ReplaceFileAtomically(target, "lost"));
  std::string data;
  ASSERT_TRUE(ReadWholeFile(target, &data));
  EXPECT_EQ(data, "kept");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root_),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(FileSystemTest, OnlyNothingOrAWritableRegularFileMayBeReplaced) {
  namespace fs = std::filesystem;
  ASSERT_TRUE(WriteWholeFile(root_ + "file", "x"));
  ASSERT_TRUE(WriteWholeFile(root_ + "read-only", "x"));
  ASSERT_EQ(chmod((root_ + "read-only").c_str(), 0444), 0);
  fs::create_directory(root_ + "folder");
  ASSERT_EQ(mkfifo((root_ + "pipe").c_str(), 0666), 0);
  fs::create_symlink(root_ + "file", root_ + "link");
  fs::create_symlink(root_ + "gone", root_ + "dangling");
  struct Case {
    const char* name;
    bool replaceable;
  };
  const Case cases[] = {
      {"missing", true},   {"file", true},      {"link", true},   {"dangling", true},
      {"folder", false},   {"pipe", false},     {"file/below", false},
      // The superuser may write every file.
      {"read-only", geteuid() == 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MayReplaceFile(root_ + c.name), c.replaceable) << c.name;
  }
  EXPECT_FALSE(MayReplaceFile(""));

  // A refused target keeps what it is, and the finished file goes.
  ASSERT_TRUE(WriteWholeFile(root_ + "finished", "new"));
  EXPECT_FALSE(MoveIntoPlace(root_ + "finished", root_ + "pipe"));
  EXPECT_FALSE(PathExists(root_ + "finished"));
  EXPECT_TRUE(fs::is_fifo(root_ + "pipe"));
  ASSERT_TRUE(WriteWholeFile(root_ + "finished", "new"));
  EXPECT_TRUE(MoveIntoPlace(root_ + "finished", root_ + "file"));
  std::string data;
  ASSERT_TRUE(ReadWholeFile(root_ + "file", &data));
  EXPECT_EQ(data, "new");
  EXPECT_FALSE(PathExists(root_ + "finished"));
}

// Runs write in a child whose files may not grow past limit bytes, with SIGXFSZ ignored, so a
// write beyond it fails with EFBIG as on a full disk; the child's exit status is write's result.
bool WritesUnderFileSizeLimit(rlim_t limit, const std::function<bool()>& write) {
  const pid_t pid = fork();
  if (pid == 0) {
    const struct rlimit rl = {limit, limit};
    signal(SIGXFSZ, SIG_IGN);
    if (setrlimit(RLIMIT_FSIZE, &rl) != 0) _exit(2);
    _exit(write() ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) <= 1) << "child did not run";
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(FileSystemTest, AWriteCutShortFailsAndAReplacedFileKeepsItsOldContent) {
  const std::string big(200000, 'n');
  const std::string target = root_ + "config.ini";
  struct Case {
    const char* name;
    std::function<bool(const std::string& data)> write;
  };
  const Case cases[] = {
      {"whole file", [&](const std::string& d) { return WriteWholeFile(root_ + "whole", d); }},
      {"output file",
       [&](const std::string& d) {
         OutputFile file;
         if (!OpenOutputFile(root_ + "output", &file)) return false;
         // A library writing straight to the stream ignores the short write; the close does not.
         fwrite(d.data(), 1, d.size(), file.stream);
         return CloseOutputFile(&file);
       }},
      {"atomic replacement", [&](const std::string& d) { return ReplaceFileAtomically(target, d); }},
      {"atomic piecewise",
       [&](const std::string& d) {
         AtomicFileWriter writer;
         if (!BeginAtomicFile(&writer, target, NewFileAccess::Ordinary)) return false;
         for (size_t at = 0; at < d.size(); at += 1000) {
           if (!WriteAtomicFile(&writer, std::string_view(d).substr(at, 1000))) {
             AbandonAtomicFile(&writer);
             return false;
           }
         }
         return CommitAtomicFile(&writer);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(WriteWholeFile(target, "old settings"));
    EXPECT_TRUE(WritesUnderFileSizeLimit(100000, [&] { return c.write("small"); }));
    ASSERT_TRUE(WriteWholeFile(target, "old settings"));
    EXPECT_FALSE(WritesUnderFileSizeLimit(100000, [&] { return c.write(big); }));
    std::string data;
    ASSERT_TRUE(ReadWholeFile(target, &data));
    EXPECT_EQ(data, "old settings");
    std::vector<std::string> names = testutil::EntryNames(root_);
    EXPECT_TRUE(std::none_of(names.begin(), names.end(),
                             [](const std::string& n) { return n.find(".config.ini.") == 0; }));
  }
}

TEST(DateValueTest, LocalWallClockConversion) {
  struct Case {
    const char* zone;
    int64_t epoch;      // UTC seconds
    int64_t dateValue;  // local wall clock as if UTC
  };
  const Case cases[] = {
      {"UTC0", 1600000000, 1600000000},
      // 2020-07-01 12:00:00 UTC is 14:00 in Berlin (summer time).
      {"Europe/Berlin", 1593604800, 1593604800 + 7200},
      // 2020-01-01 12:00:00 UTC is 13:00 in Berlin (winter time).
      {"Europe/Berlin", 1577880000, 1577880000 + 3600},
      {"America/New_York", 1577880000, 1577880000 - 5 * 3600},
  };
  for (const Case& c : cases) {
    // Lives for one pass of the loop, so the zone is restored before the next case sets its own.
    ZoneScope zone(c.zone);
    EXPECT_EQ(EpochSecondsToDateValue(c.epoch), c.dateValue) << c.zone;
    // The way back is unambiguous because no case falls in the hour that repeats when summer time
    // ends.
    EXPECT_EQ(DateValueToEpochSeconds(c.dateValue), c.epoch) << c.zone;
  }
}

TEST(PathPartsTest, FolderAndFile) {
  EXPECT_EQ(FolderPart("/in/sub/a.ico"), "/in/sub/");
  EXPECT_EQ(FilePart("/in/sub/a.ico"), "a.ico");
  EXPECT_EQ(FolderPart("a.ico"), "");
  EXPECT_EQ(FilePart("a.ico"), "a.ico");
  EXPECT_EQ(FilePart("/in/"), "");
  EXPECT_EQ(WithTrailingSlash("/in"), "/in/");
  EXPECT_EQ(WithTrailingSlash("/in/"), "/in/");
  // An empty folder part means a bare file name; adding a slash would turn it into the root
  // folder.
  EXPECT_EQ(WithTrailingSlash(""), "");
}

}  // namespace
