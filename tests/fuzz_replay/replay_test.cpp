// Replays every seed of the fuzz targets, and every known malformed input, through the targets'
// own entry points. An entry aborts on a broken invariant, so a regression fails here in seconds
// without a fuzzing build.
#include "fuzz_entries.h"
#include "support/test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <filesystem>
#include <string>
#include <vector>

// Names the target in test listings instead of dumping its bytes.
void PrintTo(const FuzzTarget& target, std::ostream* os) { *os << target.name; }

namespace {

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec))
    if (e.is_regular_file()) files.push_back(e.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

class FuzzReplayTest : public testing::TestWithParam<FuzzTarget> {};

TEST_P(FuzzReplayTest, SeedsAndMalformedInputsKeepEveryInvariant) {
  const FuzzTarget& target = GetParam();
  std::vector<std::string> inputs =
      FilesIn(testutil::SourcePath(std::string("fuzz/corpus/") + target.name));
  ASSERT_FALSE(inputs.empty()) << "no seeds for " << target.name;
  // Every target meets the malformed icons too: each reads bytes from anywhere.
  for (const std::string& path : FilesIn(testutil::SourcePath("tests/data/malformed")))
    inputs.push_back(path);
  for (const std::string& path : inputs) {
    SCOPED_TRACE(path);
    const std::vector<uint8_t> bytes = testutil::ReadFileBytes(path);
    EXPECT_EQ(target.entry(bytes.data(), bytes.size()), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplayTest, testing::ValuesIn(FuzzTargets().begin(), FuzzTargets().end()),
                         [](const testing::TestParamInfo<FuzzTarget>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
