/*
 * Checks the table of readable formats, the accepted extensions derived from it and the reset done
 * by NewSession. All of them work on global state: BuildInputExtensionList reads the canonical
 * names in InputExtensionList and writes their aliases to AcceptedInputExtensions, while
 * NewSession also clears the queue and most of gJob. The fixture therefore builds the lists and
 * the table before each test and the lists again afterwards.
 */
#include "core/input_formats.h"

#include <gtest/gtest.h>

#include <set>

#include "core/conversion_job.h"
#include "core/format_lists.h"
#include "core/input_file_map.h"

namespace {

class InputFormatsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildExtensionLists();
    InitInputFormats();
  }
  void TearDown() override { BuildExtensionLists(); }
};

TEST_F(InputFormatsTest, TableHoldsEveryAliasOnce) {
  ASSERT_EQ(InputFormatTable.size(), 79u);
  std::set<std::string> aliases;
  for (const auto& [alias, entry] : InputFormatTable) {
    // The second member of the insert result is false for a name already in the set, which exposes
    // a duplicate alias.
    EXPECT_TRUE(aliases.insert(alias).second) << alias;
    EXPECT_EQ(entry.formatId, 0);
    EXPECT_TRUE(entry.allowedDepths.empty());
  }
  struct Row {
    const char* alias;
    const char* canonical;
    const char* description;
  };
  // Aliases share a canonical extension but may have their own description: apm and wmz both lead
  // to wmf under different names.
  const Row rows[] = {
      {"ico", "ico", "Windows Icon"},
      {"jpeg", "jpg", "JPEG File"},
      {"tif", "tiff", "Tagged Image File Format"},
      {"gif", "gif", "GIF File"},
      {"apm", "wmf", "Aldus Placeable Metafile"},
      {"wmz", "wmf", "Windows Metafile Format"},
      {"dcs", "raw", "Kodak Camera RAW Image"},
      {"rwl", "raw", "Leica Camera RAW Image"},
  };
  for (const Row& r : rows) {
    const FormatEntry* e = FindInputFormat(r.alias);
    ASSERT_NE(e, nullptr) << r.alias;
    EXPECT_EQ(e->extension, r.canonical);
    EXPECT_EQ(e->description, r.description);
  }
  EXPECT_EQ(FindInputFormat("cur"), nullptr);
  // A repeated call must not append the rows a second time.
  InitInputFormats();
  EXPECT_EQ(InputFormatTable.size(), 79u);
}

TEST_F(InputFormatsTest, BuildInputExtensionList) {
  struct Case {
    std::vector<std::string> inputs;
    std::vector<std::string> expected;
  };
  // The canonical extension comes first, followed by its other aliases. If nothing matches, the
  // result is a list with one empty string, not an empty list, so its size is no test for a match.
  const Case cases[] = {
      {{"ico"}, {"ico"}},
      {{"jpg"}, {"jpg", "jpeg", "jpe", "jif"}},
      {{"ico", "tiff"}, {"ico", "tiff", "tif"}},
      {{"wmf"}, {"wmf", "wmz", "apm"}},
      {{"ICO"}, {""}},  // canonical extensions compare exactly
      {{"cur"}, {""}},
      {{}, {""}},
  };
  for (const Case& c : cases) {
    InputExtensionList = c.inputs;
    BuildInputExtensionList();
    EXPECT_EQ(AcceptedInputExtensions, c.expected);
  }
}

TEST_F(InputFormatsTest, NewSessionResetsTheJob) {
  // Each field that is reset starts with a value its later check would reject, such as 0 for a
  // random number that must lie in 1 to 99999. A field the reset forgets is thus noticed.
  gJob.programFolder = "elsewhere";
  gJob.consoleRun = 1;
  gJob.interfaceChange = 2;
  gJob.counter = 41;
  gJob.randomNumber = 0;
  gJob.runInputFormat = "ico";
  gJob.currentFile = "/a/b.ico";
  gJob.inputFolder = "/a/";
  gJob.relativeSubfolder = "b/";
  gJob.outputPath = "/o/b.png";
  gJob.tempOutputPath = "/o/tmp";
  gJob.outputFolder = "/o/";
  gJob.sourceBitDepth = 32;
  gJob.target = OutputTarget{13, "png", 24, 6, 1};
  gJob.preferencesStartPage = 3;
  gJob.modeWord = "DEBUG";
  gJob.imageWidth = 16;
  gJob.imageHeight = 24;
  gJob.frameNumber = 2;
  gJob.converterFrom = "ico";
  gJob.converterTo = "png";
  InputFileMap.Insert("/a/b.ico", InputFileEntry{1, ""});
  AcceptedInputExtensions = {"stale"};

  EXPECT_EQ(NewSession(), 0);

  EXPECT_FALSE(gJob.programFolder.empty());
  EXPECT_EQ(gJob.programFolder.front(), '/');
  EXPECT_EQ(gJob.programFolder.back(), '/');
  EXPECT_EQ(gJob.consoleRun, 0);
  EXPECT_EQ(gJob.interfaceChange, 0);
  EXPECT_EQ(gJob.counter, 1);
  EXPECT_GE(gJob.randomNumber, 1);
  EXPECT_LE(gJob.randomNumber, 99999);
  for (const std::string* s : {&gJob.runInputFormat, &gJob.currentFile, &gJob.inputFolder,
                               &gJob.relativeSubfolder, &gJob.outputPath, &gJob.tempOutputPath,
                               &gJob.outputFolder, &gJob.target.extension}) {
    EXPECT_TRUE(s->empty()) << *s;
  }
  EXPECT_EQ(gJob.sourceBitDepth, 0);
  EXPECT_EQ(gJob.target.formatId, 0);
  EXPECT_EQ(gJob.target.bitsPerPixel, 0);
  EXPECT_EQ(gJob.target.saveFlags, 0);
  EXPECT_EQ(gJob.target.automaticDepth, 0);
  EXPECT_EQ(gJob.preferencesStartPage, 0);
  EXPECT_TRUE(InputFileMap.Empty());
  EXPECT_EQ(AcceptedInputExtensions, std::vector<std::string>{"ico"});
  // What a new session keeps.
  EXPECT_EQ(gJob.modeWord, "DEBUG");
  EXPECT_EQ(gJob.imageWidth, 16);
  EXPECT_EQ(gJob.imageHeight, 24);
  EXPECT_EQ(gJob.frameNumber, 2);
  EXPECT_EQ(gJob.converterFrom, "ico");
  EXPECT_EQ(gJob.converterTo, "png");
  // NewSession keeps fields such as modeWord, so the whole job is replaced to stop them from
  // reaching later tests.
  gJob = ConversionJob{};
}

TEST(RandomBetweenTest, StaysWithinBothBounds) {
  bool sawLow = false, sawHigh = false;
  // With three equally likely values, the chance of missing one bound in 2000 draws is (2/3)^2000,
  // which is practically zero.
  for (int i = 0; i < 2000; ++i) {
    int32_t v = RandomBetween(1, 3);
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 3);
    sawLow |= v == 1;
    sawHigh |= v == 3;
  }
  EXPECT_TRUE(sawLow && sawHigh);
}

}  // namespace
