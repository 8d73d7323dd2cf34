#include "core/output_formats.h"

#include <FreeImage.h>
#include <IL/il.h>
#include <IL/ilu.h>
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "core/app_settings.h"
#include "core/conversion_job.h"
#include "core/convert_image.h"
#include "core/format_lists.h"
#include "queue_fixture.h"
#include "support/ico_writer.h"

namespace {

class OutputFormatsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildExtensionLists();
    InitOutputFormats();
    // Copied after the two init calls, so TearDown returns to the settings as they stood once the
    // tables were built.
    saved_ = gSettings;
  }
  void TearDown() override { gSettings = saved_; }
  AppSettings saved_;
};

TEST_F(OutputFormatsTest, ExtensionListIsTheTableOnceInItsOrder) {
  BuildExtensionLists();  // a second start-up builds the same list, not a longer one
  std::vector<std::string> inTable;
  for (const OutputFormat& format : OutputFormatTable()) inTable.emplace_back(format.extension);
  EXPECT_EQ(OutputExtensionList, inTable);
  ASSERT_EQ(OutputExtensionList.size(), 23u);
  EXPECT_EQ(OutputExtensionList.front(), "bmp");  // the default output format

  const OutputFormat* png = FindOutputFormat("png");
  InitOutputFormats();
  EXPECT_EQ(FindOutputFormat("png"), png);  // rows stay where start-up found them
  std::set<std::string> seen;
  for (const std::string& ext : OutputExtensionList) {
    EXPECT_TRUE(seen.insert(ext).second) << ext << " twice";
    const OutputFormat* format = FindOutputFormat(ext);
    ASSERT_NE(format, nullptr) << ext;
    EXPECT_EQ(format->extension, ext);
    EXPECT_NE(std::string(format->description), "") << ext;
    EXPECT_EQ(NextAllowedBpp(ext, format->allowedDepths.back()), format->allowedDepths.back()) << ext;
  }
}

// What a written file is, told from its content by the image library: each format, at each depth
// it allows, is the format its extension names, whichever library wrote it.
class OutputFilesTest : public QueueTest {
 protected:
  void SetUp() override {
    QueueTest::SetUp();
    ilInit();
    iluInit();
  }

  static bool NamesExtension(FREE_IMAGE_FORMAT fif, const std::string& ext) {
    const char* list = fif == FIF_UNKNOWN ? nullptr : FreeImage_GetFIFExtensionList(fif);
    if (list == nullptr) return false;
    std::stringstream names(list);
    for (std::string name; std::getline(names, name, ',');) {
      if (name == ext) return true;
    }
    return false;
  }

  static std::string NetpbmKind(const std::string& data) {
    if (data.size() < 2 || data[0] != 'P') return "";
    switch (data[1]) {
      case '1': case '4': return "pbm";
      case '2': case '5': return "pgm";
      case '3': case '6': return "ppm";
      default: return "";
    }
  }
};

TEST_F(OutputFilesTest, EveryFormatAtEachOfItsDepthsIsWrittenAsTheFormatItsExtensionNames) {
  const std::string icon = root_ + "art.ico";
  ASSERT_TRUE(icotest::WriteIco(icon, {icotest::BmpEntry(icotest::SampleArt(32, 32), 32)}));
  for (const OutputFormat& format : OutputFormatTable()) {
    const std::string ext = format.extension;
    for (int32_t depth : format.allowedDepths) {
      SCOPED_TRACE(ext + " at " + std::to_string(depth));
      gJob.outputFolder = root_ + ext + std::to_string(depth) + "/";
      ASSERT_TRUE(MakeFolder(gJob.outputFolder));
      *OutputBppSetting(gSettings, ext) = depth;
      ASSERT_TRUE(FillOutputTarget(ext, gJob.target));
      gJob.currentFile = icon;
      ASSERT_TRUE(ConvertImageFile());
      const std::string written = gJob.outputFolder + "art." + ext;
      FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(written.c_str(), 0);
      if (fif == FIF_UNKNOWN && ext == "wbmp") {
        // The format has no signature; its reader has to take the file.
        FIBITMAP* read = FreeImage_Load(FIF_WBMP, written.c_str(), 0);
        if (read != nullptr && FreeImage_GetWidth(read) == 32) fif = FIF_WBMP;
        if (read != nullptr) FreeImage_Unload(read);
      }
      if (fif == FIF_PBM || fif == FIF_PBMRAW) {
        // The library takes any netpbm file for its first netpbm kind; the magic number tells.
        EXPECT_EQ(NetpbmKind(testutil::ReadFileText(written)), ext);
        continue;
      }
      EXPECT_TRUE(NamesExtension(fif, ext))
          << "read as " << (fif == FIF_UNKNOWN ? "nothing" : FreeImage_GetFormatFromFIF(fif));
    }
  }
}

TEST_F(OutputFormatsTest, IsOutputFormatIsExact) {
  // Only the listed spelling counts: no case folding, no trimming and no aliases. The list has
  // tiff but not tif, and jpg but not jpeg.
  const std::pair<const char*, bool> cases[] = {
      {"jpg", true}, {"JPG", false}, {"jpeg", false}, {"tiff", true}, {"tif", false},
      {"", false},   {"xpm", true},  {" png", false}, {"bmp", true},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(IsOutputFormat(text), expected) << text;
}

TEST_F(OutputFormatsTest, NextAllowedBpp) {
  struct Case {
    const char* ext;
    int32_t source;
    int32_t expected;
  };
  // The result is the smallest allowed depth that is not below the source, or the largest one when
  // the source exceeds them all. For example, tiff at 33 goes up to 48, while png at 64 comes down
  // to 48. An unknown extension gives 0.
  const Case cases[] = {
      {"gif", 32, 8},  {"jpg", 4, 8},   {"jpg", 32, 24}, {"png", 24, 24}, {"ico", 32, 32},
      {"ico", 2, 4},   {"pbm", 24, 1},  {"exr", 8, 96},  {"xpm", 32, 24}, {"bmp", 0, 1},
      {"tiff", 33, 48}, {"png", 64, 48}, {"nope", 8, 0}, {"", 8, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NextAllowedBpp(c.ext, c.source), c.expected) << c.ext << " " << c.source;
  }
}

TEST_F(OutputFormatsTest, GetSaveFlags) {
  struct Case {
    const char* name;
    void (*set)(AppSettings&);
    const char* ext;
    int32_t expected;
  };
  // For jpg the quality is the base and the chroma and save mode each add a bit: quality 50,
  // chroma 3 and mode 1 give 50 + 0x1000 + 0x40000. A value outside the known choices adds
  // nothing, so chroma 9 leaves 7 + 0x20000. A webp quality of 100 switches to the lossless flag
  // 0x100 instead of passing 100 on.
  const Case cases[] = {
      {"jpg 95 444 none", [](AppSettings& s) { s.jpgQuality = 95, s.jpgChroma = 0, s.jpgSaveAs = 0; },
       "jpg", 95 + 0x10000},
      {"jpg progressive", [](AppSettings& s) { s.jpgQuality = 95, s.jpgChroma = 0, s.jpgSaveAs = 3; },
       "jpg", 95 + 0x10000 + 0x2000},
      {"jpg 411 baseline", [](AppSettings& s) { s.jpgQuality = 50, s.jpgChroma = 3, s.jpgSaveAs = 1; },
       "jpg", 50 + 0x1000 + 0x40000},
      {"jpg unknown chroma", [](AppSettings& s) { s.jpgQuality = 7, s.jpgChroma = 9, s.jpgSaveAs = 2; },
       "jpg", 7 + 0x20000},
      {"png none interlaced", [](AppSettings& s) { s.pngCompression = 0, s.pngInterlaced = 1; }, "png",
       0x300},
      {"png default", [](AppSettings& s) { s.pngCompression = 2, s.pngInterlaced = 0; }, "png", 6},
      {"png out of range", [](AppSettings& s) { s.pngCompression = 7, s.pngInterlaced = 0; }, "png", 0},
      {"tiff lzw cmyk", [](AppSettings& s) { s.tiffCompression = 6, s.tiffColorMode = 1; }, "tiff",
       0x4001},
      {"tiff none rgb", [](AppSettings& s) { s.tiffCompression = 0, s.tiffColorMode = 0; }, "tiff",
       0x800},
      {"tiff logluv lab", [](AppSettings& s) { s.tiffCompression = 8, s.tiffColorMode = 2; }, "tiff",
       0x10000},
      {"webp lossless", [](AppSettings& s) { s.webpQuality = 100; }, "webp", 0x100},
      {"webp 80", [](AppSettings& s) { s.webpQuality = 80; }, "webp", 80},
      {"bmp rle", [](AppSettings& s) { s.bmpCompression = 1; }, "bmp", 1},
      {"bmp other", [](AppSettings& s) { s.bmpCompression = 2; }, "bmp", 0},
      {"tga rle", [](AppSettings& s) { s.tgaCompression = 1; }, "tga", 2},
      {"exr none", [](AppSettings& s) { s.exrCompression = 0; }, "exr", 0x2},
      {"exr b44", [](AppSettings& s) { s.exrCompression = 4; }, "exr", 0x20},
      {"exr other", [](AppSettings& s) { s.exrCompression = 5; }, "exr", 0},
      {"jxr", [](AppSettings&) {}, "jxr", 100},
      {"gif", [](AppSettings& s) { s.jpgQuality = 90; }, "gif", 0},
      {"JPG is not jpg", [](AppSettings& s) { s.jpgQuality = 90; }, "JPG", 0},
      {"unknown", [](AppSettings&) {}, "foo", 0},
  };
  for (const Case& c : cases) {
    // Each case starts from default settings, so a value set by an earlier row cannot reach the
    // next. Zero is a valid result for a known format too, as the gif row shows, so it does not
    // mark an error.
    gSettings = AppSettings{};
    c.set(gSettings);
    EXPECT_EQ(GetSaveFlags(c.ext), c.expected) << c.name;
  }
}

TEST_F(OutputFormatsTest, FillOutputTargetReadsTheRunSettings) {
  struct Case {
    const char* ext;
    void (*set)(AppSettings&);
    bool known;
    OutputTarget expected;
  };
  // A depth setting of 0 asks for automatic depth: png keeps 0 bits and gets automaticDepth 1, and
  // its compression 3 becomes flag 9. An unknown extension returns false, but its text is still
  // stored.
  const Case cases[] = {
      {"bmp", [](AppSettings& s) { s.bmpBpp = 8, s.bmpCompression = 1; }, true, {0, "bmp", 8, 1, 0}},
      {"png", [](AppSettings& s) { s.pngBpp = 0, s.pngCompression = 3; }, true, {13, "png", 0, 9, 1}},
      {"psd", [](AppSettings& s) { s.psdBpp = 32; }, true, {1081, "psd", 32, 0, 0}},
      {"jpeg", [](AppSettings& s) { s.jpgBpp = 24; }, false, {0, "jpeg", 0, 0, 0}},
  };
  for (const Case& c : cases) {
    gSettings = AppSettings{};
    c.set(gSettings);
    // Stale values in every field show that the fill overwrites them all, even when it fails: jpeg
    // must end with zeros, not with 99 and 7.
    OutputTarget target{99, "old", 7, 7, 1};
    EXPECT_EQ(FillOutputTarget(c.ext, target), c.known) << c.ext;
    EXPECT_EQ(target.formatId, c.expected.formatId) << c.ext;
    EXPECT_EQ(target.extension, c.expected.extension) << c.ext;
    EXPECT_EQ(target.bitsPerPixel, c.expected.bitsPerPixel) << c.ext;
    EXPECT_EQ(target.saveFlags, c.expected.saveFlags) << c.ext;
    EXPECT_EQ(target.automaticDepth, c.expected.automaticDepth) << c.ext;
  }
  // The console fills the target from its own extension field.
  gSettings = AppSettings{};
  OutputTarget target;
  target.extension = "tga";
  // The name passed in is the very field being filled, so it must survive the fill.
  EXPECT_TRUE(FillOutputTarget(target.extension, target));
  EXPECT_EQ(target.extension, "tga");
  EXPECT_EQ(target.formatId, 17);
}

}  // namespace
