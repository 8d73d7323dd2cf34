/*
 * Sets XDG_CONFIG_HOME and HOME to each pair in a table and compares the folder returned, covering
 * blanks, trailing slashes, relative paths and missing values.
 */
#include "platform/special_folder.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

TEST(SpecialFolderTest, AppDataFolderFromTheEnvironment) {
  const passwd* user = getpwuid(getuid());
  ASSERT_NE(user, nullptr);
  // With HOME unset or empty, the expected folder comes from the user database instead.
  const std::string fromDatabase = std::string(user->pw_dir) + "/.config";
  const struct {
    const char* xdg;  // nullptr: unset
    const char* home;
    std::string expected;
  } cases[] = {
      {"/x/config", "/h", "/x/config"},
      {" /x/config/ ", "/h", "/x/config"},
      {"", "/h", "/h/.config"},
      {"relative", "/h/", "/h/.config"},
      {nullptr, "/h", "/h/.config"},
      {nullptr, "/", "/.config"},
      {nullptr, nullptr, fromDatabase},
      {nullptr, "", fromDatabase},
  };
  for (const auto& c : cases) {
    if (c.xdg) setenv("XDG_CONFIG_HOME", c.xdg, 1);
    else unsetenv("XDG_CONFIG_HOME");
    if (c.home) setenv("HOME", c.home, 1);
    else unsetenv("HOME");
    EXPECT_EQ(GetSpecialFolder(kAppDataFolder), c.expected)
        << (c.xdg ? c.xdg : "(unset)") << " / " << (c.home ? c.home : "(unset)");
  }
  // A usable HOME ensures that the empty result comes from the folder id, not from a missing home.
  setenv("HOME", "/h", 1);
  EXPECT_EQ(GetSpecialFolder(5), "");
}

}  // namespace
