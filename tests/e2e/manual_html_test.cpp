// The desktop's help command opens the rendered manual beside the executable.
#include "support/test_util.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

TEST(ManualHtmlTest, StandsBesideTheExecutable) {
  const fs::path html = fs::path(GLINTROVE_BINARY).parent_path() / "glintrove.html";
  ASSERT_TRUE(fs::is_regular_file(html)) << html;
  const std::string text = testutil::ReadFileText(html.string());
  EXPECT_NE(text.find("<html"), std::string::npos);
  EXPECT_NE(text.find("PROFILE FILES"), std::string::npos);
}

}  // namespace
