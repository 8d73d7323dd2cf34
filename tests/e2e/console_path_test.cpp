// The console face must start on machines without a display and without paying for Qt.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

TEST(ConsolePathTest, BinaryDoesNotLinkQt) {
  std::string command = std::string("ldd '") + GLINTROVE_BINARY + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) output.append(buf, n);
  ASSERT_EQ(pclose(pipe), 0) << output;
  EXPECT_NE(output.find("libfreeimage"), std::string::npos) << output;
  EXPECT_EQ(output.find("libQt"), std::string::npos) << output;
}

}  // namespace
