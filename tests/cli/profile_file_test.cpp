/*
 * Loads small profile files written byte for byte and checks what they leave in the global
 * settings and job. Apply writes the file, resets both globals and then calls LoadProfile, so a
 * check sees the defaults plus what the profile changed. Keys follow the command-line rules for
 * numbers, words and switches, but options that concern the run itself are ignored. Loading fails
 * only when the path cannot be read as a file, not because of what the file contains.
 */
#include "cli/profile_file.h"

#include "cli/option_words.h"
#include "core/app_settings.h"
#include "core/conversion_job.h"
#include "core/format_lists.h"
#include "platform/file_system.h"

#include "support/test_util.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using S = AppSettings;

class ProfileFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = temp_.path();
    BuildExtensionLists();
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Writes the profile, starts from the command-line defaults and loads it.
  bool Apply(const std::string& bytes) {
    const std::string path = (folder_ / "profile.ini").string();
    // The bytes are written unchanged, so a case controls its own line ends, byte order mark and
    // encoding.
    EXPECT_TRUE(WriteWholeFile(path, bytes));
    // The reset must come before the load. Otherwise values from the previous case would remain,
    // and a key that was wrongly ignored could still pass.
    SetDefaultSettings(1);
    gJob = ConversionJob{};
    return LoadProfile(path);
  }

  testutil::TempDir temp_;
  fs::path folder_;
};

TEST_F(ProfileFileTest, KeysApplyAsOnTheCommandLine) {
  struct Case {
    const char* name;
    std::string bytes;
    // A plain function pointer, so the lambdas can capture nothing and judge only the settings
    // passed to them.
    bool (*check)(const AppSettings&);
  };
  // Without a byte order mark each byte is one Latin-1 character: E9 becomes the UTF-8 pair C3 A9,
  // while a file that already holds C3 A9 ends up as C3 83 C2 A9. In the group case, JPG-QUALITY
  // keeps its default of 95 because the values 10, 20 and 30 stand before the first [CLI], in
  // [Other] and in a second [CLI].
  const Case cases[] = {
      {"group and keys in small letters", "[cli]\r\n--jpg-quality = 80\r\n",
       [](const S& s) { return s.jpgQuality == 80; }},
      {"utf-8 with mark, LF line ends", "\xEF\xBB\xBF\n[CLI]\n--WM-FONT = Caf\xC3\xA9\n",
       [](const S& s) { return s.wmFont == "Caf\xC3\xA9"; }},
      {"latin-1 without mark", "[CLI]\r\n--WM-FONT = Caf\xE9\r\n",
       [](const S& s) { return s.wmFont == "Caf\xC3\xA9"; }},
      {"utf-8 without mark arrives as two characters", "[CLI]\r\n--WM-FONT = \xC3\xA9\r\n",
       [](const S& s) { return s.wmFont == "\xC3\x83\xC2\xA9"; }},
      {"only the first CLI group",
       "--JPG-QUALITY = 10\r\n[CLI]\r\n--WEBP-QUALITY = 50\r\n[Other]\r\n--JPG-QUALITY = 20\r\n"
       "[CLI]\r\n--JPG-QUALITY = 30\r\n",
       [](const S& s) { return s.jpgQuality == 95 && s.webpQuality == 50; }},
      {"a repeated key applies twice", "[CLI]\r\n--JPG-QUALITY = 80\r\n--jpg-quality = 90\r\n",
       [](const S& s) { return s.jpgQuality == 90; }},
      {"a flag with the value 0 still switches on", "[CLI]\r\n--INVERT = 0\r\n",
       [](const S& s) { return s.imageInvert == 1 && s.doImageColorCorrection == 1; }},
      {"a flag alone on its line", "[CLI]\r\n--GREYSCALE\r\n--NO-SUBFOLDERS\r\n",
       [](const S& s) { return s.doImageGreyscale == 1 && s.keepSubfolders == 0; }},
      {"quotes kept in the watermark text", "[CLI]\r\n--WM-TEXT = \"Sale\"\r\n",
       [](const S& s) { return s.wmText == "\"Sale\"" && s.doWatermark == 1; }},
      {"quotes kept in colours and paths",
       "[CLI]\r\n--ROTATION-BACK-COLOR = \"FF0000\"\r\n--WM-IMAGE = \"logo.png\"\r\n",
       [](const S& s) {
         // Only the mask loses its outer quotes on loading; colours and paths keep them as part of
         // the value.
         return s.imageRotationBackColor == "\"FF0000\"" && s.wmImage == "\"logo.png\"" &&
                s.doWatermark == 2;
       }},
      {"quotes removed from the mask", "[CLI]\r\n--FILENAME-MASK = \"\"%filename% x.%ext%\"\r\n",
       [](const S& s) { return s.filenameMask == "%filename% x.%ext%"; }},
      {"the frame opacity has its profile name",
       "[CLI]\r\n--FR-SOLID-OPACITY = 10\r\n--WM-SOLID-OPACITY = 100\r\n",
       [](const S& s) { return s.solidOpacity == 100 && s.doFrame == 0; }},
      {"the command line's frame opacity name is ignored", "[CLI]\r\n--FR-SOLID-OPACITY = 10\r\n",
       [](const S& s) { return s.solidOpacity == 255; }},
      {"side effects", "[CLI]\r\n--WIDTH = 64\r\n--FR-SOLID-TOP = 5\r\n",
       [](const S& s) {
         return s.imageWidth == 64 && s.doImageResize == 1 && s.solidTop == 5 && s.doFrame == 1;
       }},
      {"words in any case", "[CLI]\r\n--RESIZE-ALGORITHM = lanczos\r\n--DITHER = nonsense\r\n",
       [](const S& s) {
         // The check for a value other than 0 is needed because an unknown word also parses to 0,
         // which would make the comparison pass without a real match. The unknown dither word
         // gives 0 as well, yet still switches dithering on.
         return s.imageResizeAlgorithm ==
                    ParseOptionWord(WordCategory::ResizeAlgorithm, "LANCZOS") &&
                s.imageResizeAlgorithm != 0 && s.imageDitherAlgorithm == 0 &&
                s.doImageDither == 1;
       }},
      {"numbers and decimals as on the command line",
       "[CLI]\r\n--JPG-QUALITY = $5F\r\n--GAMMA = 1.5\r\n--BRIGHTNESS = -40\r\n",
       [](const S& s) {
         return s.jpgQuality == 95 && s.imageGamma == 1.5f && s.imageBrightness == -40;
       }},
      {"empty values give 0 or the empty text", "[CLI]\r\n--JPG-QUALITY =\r\n--WM-TEXT\r\n",
       [](const S& s) { return s.jpgQuality == 0 && s.wmText.empty() && s.doWatermark == 1; }},
      {"unknown keys and short forms ignored", "[CLI]\r\n--NO-SUCH = 1\r\n-d\r\n--DEBUG\r\n",
       [](const S& s) { return s.jpgQuality == 95; }},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Apply(c.bytes)) << c.name;
    EXPECT_TRUE(c.check(gSettings)) << c.name;
  }
}

TEST_F(ProfileFileTest, RunOptionsAreNotAccepted) {
  // The load still succeeds, since a key the profile does not accept is skipped and not treated as
  // an error.
  EXPECT_TRUE(Apply("[CLI]\r\n--INPUT = /tmp/icons/\r\n-i = /tmp/x.ico\r\n--OUTPUT = /tmp/out/\r\n"
                    "--CONVERSION = png\r\n--PROFILE = other.ini\r\n--QUIET\r\n--PAUSE\r\n"));
  // Apply has just replaced gJob with an empty job, so any text found here could only come from
  // the profile.
  EXPECT_TRUE(gJob.inputFolder.empty());
  EXPECT_TRUE(gJob.outputFolder.empty());
  EXPECT_TRUE(gJob.target.extension.empty());
}

TEST_F(ProfileFileTest, OnlyUnreadablePathsFail) {
  // A file without a [CLI] group, or with no content at all, loads successfully and changes
  // nothing.
  EXPECT_TRUE(Apply("[Other]\r\n--JPG-QUALITY = 10\r\n"));
  EXPECT_EQ(gSettings.jpgQuality, 95);
  EXPECT_TRUE(Apply(""));

  // An empty path, a missing file and a folder are the three failures. The folder exists, so the
  // result depends on reading a file and not just on finding the path.
  EXPECT_FALSE(LoadProfile(""));
  EXPECT_FALSE(LoadProfile((folder_ / "missing.ini").string()));
  EXPECT_FALSE(LoadProfile(folder_.string()));
}

}  // namespace
