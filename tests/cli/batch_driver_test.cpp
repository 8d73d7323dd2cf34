#include "cli/batch_driver.h"

#include "cli/command_line.h"
#include "cli/debug_listing.h"
#include "core/app_settings.h"
#include "core/conversion_job.h"
#include "core/format_lists.h"
#include "core/input_file_map.h"
#include "core/input_formats.h"
#include "core/output_formats.h"
#include "core/ui_texts.h"
#include "core/watermark_step.h"
#include "platform/paths.h"
#include "support/ico_writer.h"
#include "support/test_util.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

class DriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep tests that run at the same time out of each other's
    // folders.
    root_ = fs::temp_directory_path() /
            ("glintrove-driver-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run with the same id may have left, since several tests rely on
    // empty folders.
    fs::remove_all(root_);
    // Three folders are named icons: this decoy, the one under the root that tests pass by full
    // path, and the one under work that a relative "icons" must find.
    fs::create_directories(root_ / "program" / "icons");
    fs::create_directories(root_ / "icons");
    fs::create_directories(root_ / "work" / "icons");
    // Both keep a trailing slash because names are appended to them directly, as in work_ +
    // "icons/".
    program_ = (root_ / "program").string() + "/";
    work_ = (root_ / "work").string() + "/";
    // Relative folders resolve against the working folder; the program folder holds a decoy.
    previous_ = fs::current_path();
    fs::current_path(work_);
    Reset();
  }
  void TearDown() override {
    // The process has to leave the working folder before the tree that contains it is deleted.
    fs::current_path(previous_);
    fs::remove_all(root_);
  }

  // Returns the process-wide formats, texts, job and settings to their starting state. Run calls
  // it every time, so an option such as --width=0 from one case cannot reach the next.
  void Reset() {
    BuildExtensionLists();
    InitInputFormats();
    InitOutputFormats();
    LoadUiTexts();
    NewSession();
    gJob.modeWord.clear();
    gJob.consoleRun = 0;
    gJob.inputFolder.clear();
    gJob.outputFolder.clear();
    gJob.currentFile.clear();
    gJob.runInputFormat.clear();
    gJob.target = OutputTarget{};
    gJob.programFolder = program_;
    SetDefaultSettings(1);
  }

  // Parses the parameters as the command line does and runs the driver, returning its lines.
  Lines Run(const std::vector<std::string>& params) {
    Reset();
    const CommandLineOptions options = ApplyCommandLineOptions(params);
    // A parse error would be a different failure, so the parameters have to be accepted here and
    // be refused, if at all, by the driver.
    EXPECT_EQ(options.error, "");
    ::testing::internal::CaptureStdout();
    RunCommandLineConversion(options.quiet ? 1 : 0);
    std::istringstream out(::testing::internal::GetCapturedStdout());
    Lines lines;
    // Line ends are dropped, and a run that prints nothing gives an empty list, which is what a
    // quiet successful run is compared with.
    for (std::string line; std::getline(out, line);) lines.push_back(line);
    return lines;
  }

  std::string Dir(const char* name) const { return (root_ / name).string(); }
  void WriteFile(const fs::path& path, const std::string& data) {
    std::ofstream(path, std::ios::binary) << data;
  }

  fs::path root_;
  fs::path previous_;
  std::string program_;
  std::string work_;
};

// The folder is made absolute and given a trailing slash, in place. A path that begins with ".."
// is Incorrect even though "../icons" exists from here, while "./../icons" names the same folder
// and passes with its dots kept. An empty text stands for the working folder itself.
TEST_F(DriverTest, NormaliseFolder) {
  struct Case {
    std::string in;
    FolderCheck result;
    std::string out;
  };
  const std::string icons = Dir("icons");
  const Case cases[] = {
      {icons, FolderCheck::Ok, icons + "/"},
      {icons + "/", FolderCheck::Ok, icons + "/"},
      {"icons", FolderCheck::Ok, work_ + "icons/"},
      {"./icons", FolderCheck::Ok, work_ + "icons/"},
      {"", FolderCheck::Ok, work_},
      {"../icons", FolderCheck::Incorrect, ""},
      {"..", FolderCheck::Incorrect, ""},
      {"./../icons", FolderCheck::Ok, work_ + "../icons/"},
      {icons + "/missing", FolderCheck::Invalid, ""},
      {"missing", FolderCheck::Invalid, ""},
  };
  for (const Case& c : cases) {
    // A copy, because NormaliseFolder rewrites its argument.
    std::string folder = c.in;
    EXPECT_EQ(NormaliseFolder(folder, work_), c.result) << c.in;
    // For the other results the test leaves open what the argument then holds.
    if (c.result == FolderCheck::Ok) {
      EXPECT_EQ(folder, c.out) << c.in;
    }
  }
  // A missing folder is never created.
  EXPECT_FALSE(fs::exists(work_ + "missing"));
}

// With -q the status lines such as "Preparing..." are gone, but -d still prints the listing. The
// input appears as typed, and the output, not given here, falls back to the input folder with a
// slash added.
TEST_F(DriverTest, DefaultListingOfAnEmptyFolder) {
  const std::string icons = Dir("icons");
  const Lines expected = {
      "Input: " + icons,
      "Output: " + icons + "/",
      "Conversion: bmp",
      "ICO Frame Loading: all",
      "BMP BPP: 0",
      "BMP Compression: none",
      "BMP Color Table: auto",
      "Flip Horizontal: 0",
      "Flip Vertical: 0",
      "Greyscale: 0",
      "Frame: none",
      "Watermark: none",
      "Filename Mask: %filename%.%ext%",
      "File Timestamp: current",
      "Keep Subfolders: 1",
      // Nothing to import: reported also under -q.
      "Conversion stopped",
      "No input file(s) found. Please, add valid file(s) and try again!",
  };
  EXPECT_EQ(Run({"-q", "-d", "-i", icons}), expected);
}

// An empty folder is not an error: the import finishes with 0 files and the run then stops with
// two closing lines.
TEST_F(DriverTest, StatusLinesOfAnEmptyFolder) {
  const Lines expected = {
      "Preparing...",
      "Importing...",
      "Import complete, new files added: 0",
      "Conversion stopped",
      "No input file(s) found. Please, add valid file(s) and try again!",
  };
  EXPECT_EQ(Run({"-i", Dir("icons")}), expected);
}

TEST_F(DriverTest, FirstFailureEndsTheRun) {
  const std::string icons = Dir("icons");
  // A file of zero bytes is refused as input, just like a missing one.
  WriteFile(root_ / "empty.ico", "");
  // Used as an output path, to show that an existing file does not pass for a folder.
  WriteFile(root_ / "pic.ico", "not really an icon");
  const std::string pic = (root_ / "pic.ico").string();
  struct Case {
    std::vector<std::string> params;
    const char* error;
  };
  // Values lie just outside their limits where there is one: 101 and -101 for brightness, 9.991
  // for gamma. Format names are matched by case, so "JPG" fails where "jpg" passes, and a gamma of
  // 1e999, too large for a number, is refused like the others.
  const Case cases[] = {
      {{"-i", Dir("missing.ico")}, "Invalid input file"},
      {{"-i", Dir("empty.ico")}, "Invalid input file"},
      {{"-i", Dir("my.icons")}, "Invalid input file"},  // a dot makes it a file
      {{"-i", Dir("missing")}, "Invalid input folder"},
      {{"-i", "../icons"}, "Incorrect input folder"},
      {{"-i", icons, "-o", "../out"}, "Incorrect output folder"},
      {{"-i", icons, "-o", Dir("nowhere")}, "Invalid output folder"},
      {{"-i", icons, "-o", pic}, "Invalid output folder"},
      {{"-i", icons, "-c", "JPG"}, "Invalid conversion type"},
      {{"-i", icons, "-c", "gif87"}, "Invalid conversion type"},
      {{"-i", icons, "--bmp-bpp=2"}, "Invalid bmp-bpp value"},
      {{"-i", icons, "-c", "jpg", "--jpg-bpp=32"}, "Invalid jpg-bpp value"},
      {{"-i", icons, "-c", "xpm", "--xpm-bpp=7"}, "Invalid xpm-bpp value"},
      {{"-i", icons, "-c", "jpg", "--jpg-quality=0"}, "Invalid jpg-quality value"},
      {{"-i", icons, "-c", "jpg", "--jpg-quality=abc"}, "Invalid jpg-quality value"},
      {{"-i", icons, "-c", "jpg", "--jpg-quality=101"}, "Invalid jpg-quality value"},
      {{"-i", icons, "-c", "webp", "--webp-quality=0"}, "Invalid webp-quality value"},
      {{"-i", icons, "--width=0"}, "Invalid width value"},
      {{"-i", icons, "--width=5", "--height=0"}, "Invalid height value"},
      {{"-i", icons, "--brightness=101"}, "Invalid brightness value"},
      {{"-i", icons, "--brightness=-101"}, "Invalid brightness value"},
      {{"-i", icons, "--contrast=101"}, "Invalid contrast value"},
      {{"-i", icons, "--gamma=9.991"}, "Invalid gamma value"},
      {{"-i", icons, "--gamma=0"}, "Invalid gamma value"},
      {{"-i", icons, "--gamma=1e999"}, "Invalid gamma value"},
      {{"-i", icons, "--wm-image=" + Dir("missing.png")}, "Invalid watermark image"},
      {{"-i", icons, "--wm-image=" + icons}, "Invalid watermark image"},
  };
  for (const Case& c : cases) {
    const Lines lines = Run(c.params);
    ASSERT_FALSE(lines.empty()) << c.error;
    EXPECT_EQ(lines.back(), std::string("Error: ") + c.error) << c.params.back();
    EXPECT_EQ(lines.front(), "Preparing...") << c.params.back();
    // Two lines, the first status line and the error, show that the run ended before the import
    // and reported one problem.
    EXPECT_EQ(lines.size(), 2u) << c.params.back();
  }
}

// These runs get past the checks and stop later for lack of files, so "Conversion stopped" as the
// last line but one is the sign of success. As a 32-bit float 0.01 is about 0.0099999998, which a
// comparison with the 64-bit 0.01 would refuse.
TEST_F(DriverTest, BoundaryValuesPass) {
  const std::string icons = Dir("icons");
  const std::vector<std::vector<std::string>> cases = {
      {"-i", icons, "--gamma=9.99"},           // compared as 32-bit floats
      {"-i", icons, "--gamma=0.01"},
      {"-i", icons, "--brightness=100", "--contrast=-100"},
      {"-i", icons, "--width=-5", "--height=-5"},  // negative sizes pass
      {"-i", icons, "-c", "png", "--jpg-quality=0"},  // only the chosen format is checked
      {"-i", icons, "--bmp-bpp=32"},
      {"-i", icons, "--bmp-bpp=0"},
      {"-i", icons, "-c", "jpg", "--jpg-quality=100"},
      {"-i", icons + "/", "-o", "icons"},      // relative output: below the working folder
      {"-i", "./icons"},
      {"-i", "icons"},
  };
  for (const auto& params : cases) {
    const Lines lines = Run(params);
    // Guards the index below, which counts back from the end.
    ASSERT_GE(lines.size(), 2u) << params.back();
    EXPECT_EQ(lines[lines.size() - 2], "Conversion stopped") << params.back();
  }
}

// Each ranged check holds its setting to the row's range: both ends pass, one unit of its last
// decimal place beyond either end fails.
TEST_F(DriverTest, RangeChecksFollowTheSettingRows) {
  const std::string icons = Dir("icons");
  const struct {
    const char* group;
    const char* key;
    std::vector<std::string> conversion;
    std::string option;
    const char* error;
  } cases[] = {
      {"Output", "JPG Quality", {"-c", "jpg"}, "--jpg-quality=", "Invalid jpg-quality value"},
      {"Output", "WEBP Quality", {"-c", "webp"}, "--webp-quality=", "Invalid webp-quality value"},
      {"Adjustment", "Image Brightness", {}, "--brightness=", "Invalid brightness value"},
      {"Adjustment", "Image Contrast", {}, "--contrast=", "Invalid contrast value"},
      {"Adjustment", "Image Gamma", {}, "--gamma=", "Invalid gamma value"},
  };
  for (const auto& c : cases) {
    const SettingRange range = FindSetting(c.group, c.key)->range;
    ASSERT_TRUE(IsBounded(range)) << c.key;
    for (const auto& [units, passes] : {std::pair{range.low, true}, std::pair{range.high, true},
                                        std::pair{range.low - 1, false},
                                        std::pair{range.high + 1, false}}) {
      std::vector<std::string> params = {"-i", icons};
      params.insert(params.end(), c.conversion.begin(), c.conversion.end());
      params.push_back(c.option + RangeUnitsText(units, range.decimals));
      const Lines lines = Run(params);
      ASSERT_GE(lines.size(), 2u) << params.back();
      if (passes) EXPECT_EQ(lines[lines.size() - 2], "Conversion stopped") << params.back();
      else EXPECT_EQ(lines.back(), std::string("Error: ") + c.error) << params.back();
    }
  }
}

// Listing and checking go hand in hand: a value is printed first and checked after, so the refused
// value is the last line before the error.
TEST_F(DriverTest, ListingStopsAtTheFailingLine) {
  const std::string icons = Dir("icons");
  Lines lines = Run({"-q", "-d", "-i", icons, "--width=0"});
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "Width: 0 pixels");
  EXPECT_EQ(lines.back(), "Error: Invalid width value");

  // The width is valid here, so the listing goes on through the height line, which fails. Just the
  // tail is compared, as the lines before it are the usual defaults.
  lines = Run({"-q", "-d", "-i", icons, "--rotation=90", "--rotation-back-color=FFFFFF", "--width=5", "--height=0",
               "--height-unit=percent"});
  const Lines tail = {"Image Rotation Type: simple", "Image Rotation: 90",
                      "Image Rotation Back Color: FFFFFF", "Width: 5 pixels", "Height: 0 percent",
                      "Error: Invalid height value"};
  ASSERT_GE(lines.size(), tail.size());
  // The size is unsigned, while moving an iterator back takes a signed distance, hence the cast.
  EXPECT_EQ(Lines(lines.end() - static_cast<long>(tail.size()), lines.end()), tail);

  // The input is listed as typed, the output before the folder rules.
  lines = Run({"-q", "-d", "-i", "icons", "-c", "JPG"});
  // The output was not given, so it is built from the relative input and the working folder. The
  // refused type is still listed before its error.
  const Lines expected = {"Input: icons", "Output: " + work_ + "icons/", "Conversion: JPG",
                          "Error: Invalid conversion type"};
  EXPECT_EQ(lines, expected);
}

// Asks for single blocks of the listing while changing the settings step by step, so later checks
// build on earlier changes. `s` refers to the global settings, which the next Reset restores.
TEST_F(DriverTest, ListingBlocks) {
  Reset();
  AppSettings& s = gSettings;
  using B = ListingBlock;
  s.pngCompression = 3;
  EXPECT_EQ(DebugListingLines(B::Format, s, "png"),
            (Lines{"PNG BPP: 0", "PNG Compression: zlib9", "PNG Interlaced: 0"}));
  // The words depend on the format: 6 is lzw for tiff but has no word for bmp, as the check
  // further down shows.
  s.tiffCompression = 6;
  EXPECT_EQ(DebugListingLines(B::Format, s, "tiff")[1], "TIFF Compression: lzw");
  s.exrCompression = 1;
  EXPECT_EQ(DebugListingLines(B::Format, s, "exr"),
            (Lines{"EXR BPP: 0", "EXR Compression: zip"}));
  s.jpgBpp = 24;
  EXPECT_EQ(DebugListingLines(B::Format, s, "jpg"),
            (Lines{"JPG BPP: 24", "JPG Quality: 95", "JPG Chroma Subsampling: none",
                   "JPG Save As: standard"}));
  EXPECT_EQ(DebugListingLines(B::Format, s, "webp"), (Lines{"WEBP BPP: 0", "WEBP Quality: 100"}));
  EXPECT_EQ(DebugListingLines(B::Format, s, "wbmp"), (Lines{"WBMP BPP: 0"}));
  // A compression number the format has no word for prints nothing after the label.
  s.bmpCompression = 6;
  EXPECT_EQ(DebugListingLines(B::Format, s, "bmp")[1], "BMP Compression: ");

  // Gamma is printed with two decimals, so 2.5 becomes "2.50" and 1 becomes "1.00".
  s.imageGamma = 2.5f;
  EXPECT_EQ(DebugListingLines(B::Gamma, s, "bmp"), (Lines{"Gamma: 2.50"}));
  s.imageGamma = 1.0f;
  EXPECT_EQ(DebugListingLines(B::Gamma, s, "bmp"), (Lines{"Gamma: 1.00"}));
  s.imageBrightness = -40;
  EXPECT_EQ(DebugListingLines(B::Brightness, s, "bmp"), (Lines{"Brightness: -40"}));

  s.doFrame = 1;
  EXPECT_EQ(DebugListingLines(B::Frame, s, "bmp").size(), 10u);
  s.doWatermark = 1;
  const Lines text = DebugListingLines(B::TextWatermark, s, "bmp");
  EXPECT_EQ(text.size(), 18u);
  // The expected text is built from the current settings, so the check holds whatever the default
  // offsets are.
  EXPECT_EQ(text[15], "Watermark offset (x/y): " + std::to_string(s.wmTextXOffset) + "/" +
                          std::to_string(s.wmTextYOffset));
  EXPECT_EQ(DebugListingLines(B::ImageWatermark, s, "bmp").size(), 8u);
  s.doWatermark = 2;
  EXPECT_EQ(DebugListingLines(B::WatermarkType, s, "bmp"), (Lines{"Watermark: image"}));

  s.fileTimestamp = 2;
  s.customTimestamp = 1234567;
  // Timestamp mode 2 brings in a line that the default listing does not have, in third place
  // within this block.
  EXPECT_EQ(DebugListingLines(B::Naming, s, "bmp")[2], "Custom Timestamp: 1234567");
  s.imageDitherAlgorithm = 2;
  EXPECT_EQ(DebugListingLines(B::Dither, s, "bmp"), (Lines{"Image Dithering Algorithm: bayer8"}));
}

// The font the driver loads is the one the worker's watermark step reads, and it is gone after
// the run; the frame bands and a picture placed inside them land on the saved page.
TEST_F(DriverTest, FrameAndWatermarksReachTheSavedPages) {
  const std::string icon = Dir("icons") + "/white.ico";
  ASSERT_TRUE(icotest::WriteIco(icon, {icotest::BmpEntry(icotest::SolidImage(40, 30, 0xFFFFFFFF), 24)}));
  const std::string picture = Dir("mark.png");
  // A picture of 2 by 2 pixels in opaque blue: the top byte of the colour is its opacity.
  ASSERT_TRUE(testutil::WriteFileBytes(picture, icotest::EncodePng(icotest::SolidImage(2, 2, 0xFF0000FF))));
  fs::create_directories(root_ / "out");
  const std::string out = Dir("out") + "/white.bmp";
  // Reads a pixel of the saved page counted from the top left. FreeImage numbers rows from the
  // bottom, so on a page 30 high y = 0 becomes row 29. If the page is missing the result is 0,
  // black, which matches none of the colours expected below.
  auto pixel = [&](int x, int y) {
    Bitmap saved(FreeImage_Load(FIF_BMP, out.c_str(), 0));
    RGBQUAD q{};
    if (saved) FreeImage_GetPixelColor(saved.get(), x, FreeImage_GetHeight(saved.get()) - 1 - y, &q);
    return (q.rgbRed << 16) | (q.rgbGreen << 8) | q.rgbBlue;
  };
  const std::vector<std::string> common = {"-q", "-i", icon, "-o", Dir("out"), "-c", "bmp"};
  auto run = [&](std::vector<std::string> extra) {
    // Removes the page of the previous run, so that a run which saves nothing cannot pass on the
    // old file.
    fs::remove(out);
    extra.insert(extra.begin(), common.begin(), common.end());
    EXPECT_EQ(Run(extra), Lines{});
  };

  // The text has a fully opaque red back placed in the top left corner, so that corner must be
  // red. The opposite corner (39, 29) lies outside the text and must keep the icon's white.
  run({"--wm-text=Ag", "--wm-back-color=FF0000", "--wm-back-opacity=255", "--wm-text-position=topleft",
       "--wm-text-x-offset=0", "--wm-text-y-offset=0"});
  EXPECT_EQ(pixel(0, 0), 0xFF0000);
  EXPECT_EQ(pixel(39, 29), 0xFFFFFF);
  EXPECT_EQ(GetFont(kWatermarkFontSlot), nullptr);

  run({"--wm-image=" + picture, "--wm-image-boundary=frame", "--wm-image-position=topleft",
       "--wm-image-x-offset=0", "--wm-image-y-offset=0", "--fr-solid-left=3", "--fr-solid-right=3",
       "--fr-solid-top=3", "--fr-solid-bottom=3", "--fr-solid-left-color=00FF00",
       "--fr-solid-right-color=00FF00", "--fr-solid-top-color=00FF00", "--fr-solid-bottom-color=00FF00"});
  // The left band is 3 wide and covers columns 0 to 2, so x = 1 is green. The picture starts
  // inside the frame at (3, 3) and ends at (4, 4), which leaves (5, 5) white.
  EXPECT_EQ(pixel(1, 15), 0x00FF00);
  EXPECT_EQ(pixel(3, 3), 0x0000FF);
  EXPECT_EQ(pixel(4, 4), 0x0000FF);
  EXPECT_EQ(pixel(5, 5), 0xFFFFFF);
}

}  // namespace
