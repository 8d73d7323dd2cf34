#include "cli/command_line.h"

#include "core/app_settings.h"
#include "core/conversion_job.h"
#include "core/format_lists.h"
#include "core/input_formats.h"
#include "core/output_formats.h"
#include "core/ui_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Params = std::vector<std::string>;

struct NameCase {
  Params params;
  int position;
  const char* name;
  const char* value;
};

TEST(CommandLineTest, OptionNameAndValue) {
  const NameCase cases[] = {
      {{"--jpg-quality=95"}, 0, "--JPG-QUALITY", "95"},
      {{"--Jpg-Quality=95"}, 0, "--JPG-QUALITY", "95"},
      {{"--wm-text=a=b"}, 0, "--WM-TEXT", "a=b"},       // the first "=" splits
      {{"--wm-text= Big Sale "}, 0, "--WM-TEXT", " Big Sale"},  // trimmed once, as a whole
      {{"  --width=64  "}, 0, "--WIDTH", "64"},
      {{"--input="}, 0, "--INPUT", ""},
      {{"--jpg-quality"}, 0, "--JPG-QUALITY", "--jpg-quality"},  // no "=": the whole text
      {{"-i=c:/x.ico"}, 0, "-I=C:/X.ICO", "-i=c:/x.ico"},       // one dash keeps its "="
      {{"-i"}, 0, "-I", "-i"},
      {{"picture.ico"}, 0, "", "picture.ico"},
      {{"-"}, 0, "-", "-"},
      {{"--"}, 0, "--", "--"},
      {{"--="}, 0, "--", ""},
      {{"=--x"}, 0, "", "=--x"},
      {{"a", "-q"}, 1, "-Q", "-q"},
      {{"a"}, 1, "", ""},  // past the end
      {{"a"}, -1, "", ""},
      {{"--wm-text=été"}, 0, "--WM-TEXT", "été"},
      {{"--été=1"}, 0, "--ÉTÉ", "1"},
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(GetOptionName(c.params, c.position), c.name) << c.params[0];
    EXPECT_EQ(GetParameterValue(c.params, c.position), c.value) << c.params[0];
  }
}

class OptionLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildExtensionLists();
    InitInputFormats();
    InitOutputFormats();
    NewSession();
    gJob.modeWord.clear();
    gJob.consoleRun = 0;
    gJob.inputFolder.clear();
    gJob.outputFolder.clear();
    gJob.target.extension.clear();
    SetDefaultSettings(1);
  }
};

struct LoopCase {
  Params params;
  const char* error;
  bool consoleRun;
};

TEST_F(OptionLoopTest, ValueRules) {
  const char* const bad = "Incorrect number of parameters";
  const LoopCase cases[] = {
      {{"-i"}, bad, true},                    // a short option as the last parameter
      {{"-i", "-o", "/out"}, bad, true},      // the value looks like an option
      {{"--input="}, bad, true},
      {{"--input", "/x.ico"}, bad, true},     // a long option needs its "="
      {{"--input=-x"}, bad, true},
      {{"--jpg-quality"}, bad, false},        // refused before any input option is seen
      {{"--jpg-quality="}, bad, false},
      {{"--jpg-quality=--5"}, bad, false},
      {{"--brightness=-40"}, "", false},      // one dash passes for settings
      {{"-i=/x.ico"}, "", false},             // names no option
      {{"picture.ico"}, "", false},
      {{"-v", "-h", "-u", "-t"}, "", false},  // modes elsewhere than first match nothing
      {{"-i", "/x.ico", "-v"}, "", true},
      {{"--png-interlaced"}, "", false},      // flags take no value
      {{"-d", "-q", "-p"}, "", false},
      {{"--profile=missing"}, "Invalid profile file", false},
      {{"-c"}, bad, false},
      {{"-o", "--jpg-quality=95"}, "", false},
  };
  for (const LoopCase& c : cases) {
    SetUp();
    const CommandLineOptions result = ApplyCommandLineOptions(c.params);
    EXPECT_EQ(result.error, c.error) << c.params[0];
    EXPECT_EQ(gJob.consoleRun, c.consoleRun ? 1 : 0) << c.params[0];
  }
}

TEST_F(OptionLoopTest, EffectsInOrder) {
  CommandLineOptions r = ApplyCommandLineOptions(
      {"-o", "/first", "--output=/second", "-i", "/in/x.ico", "-c", "PNG", "--JPG-QUALITY=80",
       "--jpg-quality=$5F", "-d", "-q", "-p", "--keep-aspect-ratio=0", "--no-subfolders"});
  EXPECT_EQ(r.error, "");
  EXPECT_TRUE(r.quiet);
  EXPECT_TRUE(r.pause);
  EXPECT_EQ(gJob.outputFolder, "/second");
  EXPECT_EQ(gJob.inputFolder, "/in/x.ico");
  EXPECT_EQ(gJob.target.extension, "PNG");  // kept as typed; the driver refuses it later
  EXPECT_EQ(gJob.modeWord, "DEBUG");
  EXPECT_EQ(gSettings.jpgQuality, 95);
  EXPECT_EQ(gSettings.keepAspectRatio, 1);
  EXPECT_EQ(gSettings.keepSubfolders, 0);

  // The short output option takes the value part of the next parameter and skips it.
  SetUp();
  r = ApplyCommandLineOptions({"-o", "--jpg-quality=77", "--width=10"});
  EXPECT_EQ(gJob.outputFolder, "77");
  EXPECT_NE(gSettings.jpgQuality, 77);
  EXPECT_EQ(gSettings.imageWidth, 10);

  // Options after a refused value are not looked at; the pause before it still counts.
  SetUp();
  r = ApplyCommandLineOptions({"-p", "--width=10", "--jpg-quality", "-q", "--height=5"});
  EXPECT_EQ(r.error, "Incorrect number of parameters");
  EXPECT_TRUE(r.pause);
  EXPECT_FALSE(r.quiet);
  EXPECT_EQ(gSettings.imageWidth, 10);
  EXPECT_NE(gSettings.imageHeight, 5);
  SetUp();
  r = ApplyCommandLineOptions({"--jpg-quality", "-p"});
  EXPECT_FALSE(r.pause);

  // The later of the two watermark options decides the type.
  SetUp();
  ApplyCommandLineOptions({"--wm-image=logo.png", "--wm-text=Sale"});
  EXPECT_EQ(gSettings.doWatermark, 1);
  SetUp();
  ApplyCommandLineOptions({"--wm-text=Sale", "--wm-image=logo.png"});
  EXPECT_EQ(gSettings.doWatermark, 2);
}

TEST_F(OptionLoopTest, UsageText) {
  const std::vector<std::string> lines = UsageLines("glintrove");
  ASSERT_EQ(lines.size(), 38u);
  EXPECT_EQ(lines[0], " ");
  EXPECT_EQ(lines[1], "Usage: glintrove -i <filename> [options]");
  EXPECT_EQ(lines[3], "  glintrove -i example.ico");
  EXPECT_EQ(lines[4], "  glintrove -i /tmp/example.ico");
  EXPECT_EQ(lines[5], "  glintrove -i /tmp/example.ico -o /tmp/converted");
  EXPECT_EQ(lines[6], "  glintrove -i /tmp/filelist.txt");
  EXPECT_EQ(lines[7], "  glintrove -i /tmp/ -o /tmp/converted --jpg-quality=95");
  EXPECT_EQ(lines[8], "  glintrove -i /tmp/ -o /tmp/converted -c bmp --jpg-quality=95");
  EXPECT_EQ(lines[15], "  -c STR, --conversion=STR  Set output extension, STR = (jpg | bmp | ...)");
  EXPECT_EQ(lines[37], "  -v, --version             Display version information and exit");
  // Descriptions of option lines begin in column 29.
  for (size_t i = 12; i < lines.size(); ++i) {
    if (lines[i].size() > 2 && lines[i].rfind("  ", 0) == 0) {
      EXPECT_EQ(lines[i][27], ' ') << lines[i];
      EXPECT_NE(lines[i][28], ' ') << lines[i];
    }
  }
}

TEST_F(OptionLoopTest, UsageGivesTheRangesOfTheColourCorrection) {
  const std::vector<std::string> lines = UsageLines("glintrove");
  ASSERT_GE(lines.size(), 27u);
  EXPECT_EQ(lines[24], "  --brightness=NUM          Set output image brightness, NUM = -100..100");
  EXPECT_EQ(lines[25], "  --contrast=NUM            Set output image contrast, NUM = -100..100");
  EXPECT_EQ(lines[26], "  --gamma=NUM               Set output image gamma, NUM = 0.01..9.99");
}

}  // namespace
