#include "platform/special_folder.h"

#include "platform/file_system.h"

#include "support/test_util.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(SpecialFolderTest, AppDataFolderFromTheEnvironment) {
  const struct {
    const char* xdg;  // nullptr: unset
    const char* home;
    const char* expected;
  } cases[] = {
      {"/x/config", "/h", "/x/config"},
      {" /x/config/ ", "/h", "/x/config"},
      {"", "/h", "/h/.config"},
      {"relative", "/h/", "/h/.config"},
      {nullptr, "/h", "/h/.config"},
      {nullptr, nullptr, ""},
  };
  for (const auto& c : cases) {
    if (c.xdg) setenv("XDG_CONFIG_HOME", c.xdg, 1);
    else unsetenv("XDG_CONFIG_HOME");
    if (c.home) setenv("HOME", c.home, 1);
    else unsetenv("HOME");
    EXPECT_EQ(GetSpecialFolder(kAppDataFolder), c.expected)
        << (c.xdg ? c.xdg : "(unset)") << " / " << (c.home ? c.home : "(unset)");
  }
  setenv("HOME", "/h", 1);
  EXPECT_EQ(GetSpecialFolder(5), "");
}

TEST(SpecialFolderTest, ReplaceKeepsPermissionsAndLeavesNoTemporaryFile) {
  testutil::TempDir temp;
  const fs::path folder = temp.path();
  const std::string target = (folder / "config.ini").string();

  ASSERT_TRUE(ReplaceFileAtomically(target, "first"));
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(ReplaceFileAtomically(target, "second\r\n"));
  std::string data;
  ASSERT_TRUE(ReadWholeFile(target, &data));
  EXPECT_EQ(data, "second\r\n");
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

  const fs::path link = folder / "link.ini";
  fs::create_symlink(target, link);
  ASSERT_TRUE(ReplaceFileAtomically(link.string(), "third"));
  EXPECT_TRUE(fs::is_symlink(link));
  ASSERT_TRUE(ReadWholeFile(target, &data));
  EXPECT_EQ(data, "third");

  EXPECT_FALSE(ReplaceFileAtomically((folder / "no/such/file").string(), "x"));
  EXPECT_FALSE(ReplaceFileAtomically("", "x"));
  fs::remove_all(folder);
}

}  // namespace
