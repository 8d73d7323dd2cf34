/*
 * Converts small generated icons with ConvertImageFile and checks the names, sizes, depths and
 * pixels of what lands in the output folder. A test sets the format with Target, writes an icon
 * with Icon and calls Convert, which puts the path into the global job. The outcome is read from
 * three places: the returned flag, the globals gConvertResult and gJob, and the files themselves,
 * reopened with FreeImage. Settings and job carry over between conversions within a test, so a
 * change of format needs a new Target call first.
 */
#include "core/app_settings.h"
#include "core/conversion_job.h"
#include "core/convert_image.h"
#include "core/format_lists.h"
#include "core/output_formats.h"
#include "support/ico_writer.h"
#include "platform/file_system.h"
#include "support/test_util.h"

#include <IL/il.h>
#include <IL/ilu.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <vector>

namespace {

using icotest::Entry;
using icotest::Image;

// Colours are written as alpha, red, green, blue from the top byte down.
constexpr uint32_t kOpaqueRed = 0xFFFF0000;

class ConvertImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Saved before the defaults overwrite it, so that TearDown can put the caller's settings back.
    // The job is not saved, because the next SetUp builds a new one.
    saved_ = gSettings;
    BuildExtensionLists();
    InitOutputFormats();
    // The command line defaults leave Keep Aspect Ratio off, so the resize test can set width and
    // height independently.
    SetDefaultSettings(1);
    gJob = ConversionJob{};
    gJob.outputFolder = out_.path();
    ilInit();
    iluInit();
    Target("png");
  }
  void TearDown() override { gSettings = saved_; }

  // The run's target as the starters fill it; bpp 0 is automatic.
  static void Target(const std::string& ext, int32_t bpp = 0) {
    // The pointer leads into gSettings itself, so the write below changes the setting. It has to
    // come before FillOutputTarget for the depth to reach the job's target.
    int32_t* setting = OutputBppSetting(gSettings, ext);
    ASSERT_NE(setting, nullptr) << ext;
    *setting = bpp;
    ASSERT_TRUE(FillOutputTarget(ext, gJob.target)) << ext;
  }

  std::string Icon(const std::string& name, const std::vector<Entry>& entries) {
    const std::string path = in_.File(name);
    EXPECT_TRUE(icotest::WriteIco(path, entries));
    return path;
  }

  bool Convert(const std::string& path) {
    gJob.currentFile = path;
    return ConvertImageFile();
  }

  // The tests compare this with literal lists, so they also rely on the order in which ListFolder
  // returns the names.
  std::vector<std::string> OutputFiles() const {
    std::vector<FolderEntry> entries;
    ListFolder(out_.path(), &entries);
    std::vector<std::string> names;
    for (const FolderEntry& e : entries) names.push_back(e.name);
    return names;
  }

  // All zeros when the file cannot be opened, which no expected size or depth matches.
  struct Opened {
    unsigned width = 0, height = 0, bpp = 0;
  };
  static Opened Reopen(const std::string& path) {
    Opened r;
    // The content decides first, and the name is asked when the content has no signature.
    FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(path.c_str(), 0);
    if (fif == FIF_UNKNOWN) fif = FreeImage_GetFIFFromFilename(path.c_str());  // wbmp has no signature
    FIBITMAP* dib = FreeImage_Load(fif, path.c_str(), 0);
    if (!dib) return r;
    r = {FreeImage_GetWidth(dib), FreeImage_GetHeight(dib), FreeImage_GetBPP(dib)};
    FreeImage_Unload(dib);
    return r;
  }
  static RGBQUAD PixelOf(const std::string& path, int x, int yFromTop) {
    RGBQUAD c{};
    FIBITMAP* dib = FreeImage_Load(FreeImage_GetFileType(path.c_str(), 0), path.c_str(), 0);
    if (!dib) return c;
    // At 32 bits a pixel can be read as a colour whatever the file's depth, and a picture without
    // alpha reads as opaque.
    FIBITMAP* rgba = FreeImage_ConvertTo32Bits(dib);
    FreeImage_GetPixelColor(rgba, x, FreeImage_GetHeight(rgba) - 1 - yFromTop, &c);
    FreeImage_Unload(rgba);
    FreeImage_Unload(dib);
    return c;
  }

  // Input and output folders are separate, so an ico written from an ico does not meet its own
  // source.
  testutil::TempDir in_;
  testutil::TempDir out_;
  AppSettings saved_;
};

// Frames of widths 16, 20, 24, ... so a written file shows which page it came from.
std::vector<Entry> NumberedFrames(int count) {
  std::vector<Entry> entries;
  for (int i = 0; i < count; ++i) {
    entries.push_back(icotest::BmpEntry(icotest::SampleArt(16 + 4 * i, 16, i), 32));
  }
  return entries;
}

TEST_F(ConvertImageTest, AllFramesGetNumberedNamesInOrder) {
  const std::string icon = Icon("a.ico", NumberedFrames(4));
  ASSERT_TRUE(Convert(icon));
  EXPECT_EQ(OutputFiles(),
            (std::vector<std::string>{"a[1].png", "a[2].png", "a[3].png", "a[4].png"}));
  ASSERT_EQ(gConvertResult.writtenPaths.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    const std::string expected = out_.File("a[" + std::to_string(i + 1) + "].png");
    EXPECT_EQ(gConvertResult.writtenPaths[i], expected);
    EXPECT_EQ(Reopen(expected).width, 16u + 4u * i);
  }
  // After a file with several pages, the job still describes the last page written.
  EXPECT_EQ(gJob.outputPath, out_.File("a[4].png"));
  EXPECT_EQ(gJob.frameNumber, 4);
}

TEST_F(ConvertImageTest, FrameTokenSuppressesTheSuffixAndOneFrameHasNone) {
  // The frame token is in capitals, unlike the others, and is replaced all the same.
  gSettings.filenameMask = "%filename%_%FRAME%.%ext%";
  ASSERT_TRUE(Convert(Icon("a.ico", NumberedFrames(2))));
  EXPECT_EQ(OutputFiles(), (std::vector<std::string>{"a_1.png", "a_2.png"}));

  gSettings.filenameMask = "%filename%.%ext%";
  ASSERT_TRUE(Convert(Icon("single.ico", NumberedFrames(1))));
  // The pages of the first conversion are still in the folder, so this asks for one file instead
  // of comparing the listing.
  EXPECT_TRUE(PathExists(out_.File("single.png")));
  EXPECT_EQ(gConvertResult.writtenPaths, std::vector<std::string>{out_.File("single.png")});
}

TEST_F(ConvertImageTest, SuffixGoesBeforeTheExtensionOnlyWhenTheNameEndsWithIt) {
  struct Case {
    const char* path;
    const char* ext;
    int frame;
    const char* expected;
  };
  // The suffix goes before the last part when that is a dot and the extension, in either case of
  // letters: /o/a.PNG becomes /o/a[12].PNG with its spelling kept. Otherwise it goes at the very
  // end. "apng" has the letters but no dot, and "a.tiff.bak" has the extension in the middle.
  const Case cases[] = {
      {"/o/a.png", "png", 3, "/o/a[3].png"},
      {"/o/a.PNG", "png", 12, "/o/a[12].PNG"},
      {"/o/a", "png", 2, "/o/a[2]"},                  // mask without the extension
      {"/o/x.png/a", "png", 1, "/o/x.png/a[1]"},      // never inside the folder part
      {"/o/apng", "png", 1, "/o/apng[1]"},
      {"/o/ab", "tiff", 1, "/o/ab[1]"},               // name shorter than the extension
      {"/o/.png", "png", 2, "/o/[2].png"},
      {"/o/a.tiff.bak", "tiff", 1, "/o/a.tiff.bak[1]"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AddFrameSuffix(c.path, c.ext, c.frame), c.expected) << c.path;
  }

  // With no extension in the mask, the suffix alone keeps the two pages from landing on one name.
  gSettings.filenameMask = "%filename%";
  ASSERT_TRUE(Convert(Icon("b.ico", NumberedFrames(2))));
  EXPECT_EQ(OutputFiles(), (std::vector<std::string>{"b[1]", "b[2]"}));
}

TEST_F(ConvertImageTest, FrameChoiceWritesOnePage) {
  struct Case {
    int pages;
    int mode;  // "ICO Frame Loading"
    int frame;
  };
  // Mode 1 takes the first page, 2 the middle one and 3 the last. With an even count the middle is
  // the lower of the two: (4 + 1) / 2 = 2, and five pages give 3.
  const Case cases[] = {
      {5, 1, 1}, {5, 3, 5}, {1, 2, 1}, {2, 2, 1}, {3, 2, 2}, {4, 2, 2}, {5, 2, 3}, {1, 3, 1},
  };
  for (const Case& c : cases) {
    gSettings.icoFrameLoading = c.mode;
    const std::string name = "p" + std::to_string(c.pages) + "m" + std::to_string(c.mode);
    ASSERT_TRUE(Convert(Icon(name + ".ico", NumberedFrames(c.pages)))) << name;
    ASSERT_EQ(gConvertResult.writtenPaths.size(), 1u) << name;
    EXPECT_EQ(gConvertResult.writtenPaths[0], out_.File(name + ".png")) << "no suffix";
    EXPECT_EQ(gJob.frameNumber, c.frame) << name;
    // The width proves which page was written: page 3 is 16 + 4 * 2 = 24 pixels wide.
    EXPECT_EQ(Reopen(gConvertResult.writtenPaths[0]).width, 16u + 4u * (c.frame - 1)) << name;
  }
}

TEST_F(ConvertImageTest, RandomFrameStaysInRangeAndVaries) {
  gSettings.icoFrameLoading = 4;
  const std::string icon = Icon("r.ico", NumberedFrames(3));
  std::set<int> seen;
  // With equal chances, 60 draws from three pages miss one of them less than once in a billion
  // test runs.
  for (int run = 0; run < 60; ++run) {
    ASSERT_TRUE(Convert(icon));
    ASSERT_EQ(gConvertResult.writtenPaths.size(), 1u);
    seen.insert(gJob.frameNumber);
  }
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
}

TEST_F(ConvertImageTest, UnknownFrameSettingWritesAllFramesWithoutOverwriting) {
  // 9 is none of the known modes. It falls back to all frames, and the numbered names must still
  // apply.
  gSettings.icoFrameLoading = 9;
  ASSERT_TRUE(Convert(Icon("a.ico", NumberedFrames(2))));
  EXPECT_EQ(OutputFiles(), (std::vector<std::string>{"a[1].png", "a[2].png"}));
}

TEST_F(ConvertImageTest, IconOutputIsLimitedTo128Pixels) {
  struct Case {
    int width, height;
    const char* ext;
    unsigned expectedWidth, expectedHeight;
  };
  // For ico output a side above the limit brings both sides to 128, so 256 x 64 is not scaled in
  // proportion. A 48-pixel icon stays as it is, and png output has no such limit.
  const Case cases[] = {
      {256, 64, "ico", 128, 128}, {256, 256, "ico", 128, 128}, {48, 48, "ico", 48, 48},
      {256, 64, "png", 256, 64},  {256, 256, "png", 256, 256},
  };
  for (const Case& c : cases) {
    Target(c.ext);
    const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height);
    ASSERT_TRUE(Convert(Icon(name + ".ico", {icotest::BmpEntry(icotest::SampleArt(c.width, c.height), 32)})));
    const Opened o = Reopen(out_.File(name + "." + c.ext));
    EXPECT_EQ(o.width, c.expectedWidth) << name << " " << c.ext;
    EXPECT_EQ(o.height, c.expectedHeight) << name << " " << c.ext;
  }
  Target("png");
  // The same size again from a page stored as png inside the icon, which takes another way in
  // through the loader.
  ASSERT_TRUE(Convert(Icon("png256.ico", {icotest::PngEntry(icotest::SampleArt(256, 64))})));
  EXPECT_EQ(Reopen(out_.File("png256.png")).width, 256u);
}

// Left half transparent, right half opaque red.
Image HalfTransparent(int width, int height) {
  // The transparent part is black underneath, so dropping the alpha without flattening would show
  // black, not white.
  Image image = icotest::SolidImage(width, height, 0x00000000);
  for (int y = 0; y < height; ++y) {
    for (int x = width / 2; x < width; ++x) image.At(x, y) = kOpaqueRed;
  }
  return image;
}

TEST_F(ConvertImageTest, TransparencyIsFlattenedOnWhiteOnlyForFormatsWithoutAlpha) {
  struct Case {
    const char* ext;
    bool keepsAlpha;
  };
  const Case cases[] = {
      {"bmp", false}, {"jpg", false}, {"tiff", false}, {"ppm", false}, {"gif", false},
      {"xpm", false}, {"pcx", false}, {"png", true},   {"tga", true},  {"ico", true},
      {"psd", true},  {"dds", true},
  };
  // One icon serves all the formats, so a difference between two outputs comes from the format
  // alone.
  const std::string icon = Icon("t.ico", {icotest::BmpEntry(HalfTransparent(16, 16), 32)});
  for (const Case& c : cases) {
    Target(c.ext);
    ASSERT_TRUE(Convert(icon)) << c.ext;
    const std::string out = out_.File(std::string("t.") + c.ext);
    // Columns 2 and 13 keep clear of the edge at column 8, where lossy coding may blend the
    // halves.
    const RGBQUAD left = PixelOf(out, 2, 8);
    const RGBQUAD right = PixelOf(out, 13, 8);
    if (c.keepsAlpha) {
      EXPECT_EQ(left.rgbReserved, 0) << c.ext;
    } else {
      EXPECT_EQ(left.rgbReserved, 255) << c.ext;
      // White and red are given a margin because some of these formats are lossy or go through a
      // palette.
      EXPECT_GE(left.rgbRed, 240) << c.ext;
      EXPECT_GE(left.rgbGreen, 240) << c.ext;
      EXPECT_GE(left.rgbBlue, 240) << c.ext;
    }
    // This also catches an unreadable file: its zero colour would pass the alpha check above, but
    // it has no red.
    EXPECT_GE(right.rgbRed, 200) << c.ext;
    EXPECT_LE(right.rgbGreen, 40) << c.ext;
  }
}

TEST_F(ConvertImageTest, MaskedPalettedFramesComeOutTransparent) {
  // Index 0 is black under the mask; without the mask it would show as black.
  const std::vector<uint32_t> palette = {0x000000, 0xFF0000};
  // Starts as an all-red, fully opaque frame; the loop then turns the left eight columns into
  // masked black.
  std::vector<uint8_t> indices(16 * 16, 1);
  std::vector<bool> transparent(16 * 16, false);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      indices[y * 16 + x] = 0;
      transparent[y * 16 + x] = true;
    }
  }
  for (int bits : {1, 4, 8}) {
    const std::string name = "m" + std::to_string(bits);
    const std::string icon =
        Icon(name + ".ico", {icotest::PalettedEntry(16, 16, bits, palette, indices, transparent)});
    Target("png");
    ASSERT_TRUE(Convert(icon)) << bits;
    // A palette index has no room for the mask, so a masked frame counts as 32-bit at whichever of
    // the three depths it was stored.
    EXPECT_EQ(gJob.sourceBitDepth, 32) << bits;
    EXPECT_EQ(Reopen(out_.File(name + ".png")).bpp, 32u) << bits;
    EXPECT_EQ(PixelOf(out_.File(name + ".png"), 2, 3).rgbReserved, 0) << bits;
    EXPECT_EQ(PixelOf(out_.File(name + ".png"), 12, 3).rgbRed, 255) << bits;

    Target("jpg");
    ASSERT_TRUE(Convert(icon)) << bits;
    EXPECT_GE(PixelOf(out_.File(name + ".jpg"), 2, 3).rgbGreen, 240) << "flattened on white";
  }
  // A fully opaque mask keeps the frame's own depth and palette.
  const std::string opaque =
      Icon("opaque.ico", {icotest::PalettedEntry(16, 16, 4, palette, indices)});
  Target("png");
  ASSERT_TRUE(Convert(opaque));
  // With nothing masked there is no need for alpha, and the black of index 0 is a real colour
  // again.
  EXPECT_EQ(gJob.sourceBitDepth, 4);
  EXPECT_EQ(Reopen(out_.File("opaque.png")).bpp, 4u);
  EXPECT_EQ(PixelOf(out_.File("opaque.png"), 2, 3).rgbRed, 0);
}

// The file's bytes after a netpbm header ("P4\n16 16\n") or a WBMP header (type, fix, width,
// height: one byte each at these sizes).
std::vector<uint8_t> PixelBytes(const std::vector<uint8_t>& file, const std::string& ext) {
  // Four is the whole WBMP header here; the netpbm formats start again at 0 and count line breaks
  // instead.
  size_t at = 4;
  if (ext != "wbmp") {
    int lines = ext == "pbm" ? 2 : 3;  // pgm also carries its maximum value
    at = 0;
    while (at < file.size() && lines > 0) {
      if (file[at++] == '\n') --lines;
    }
  }
  // A file that ends inside its header gives an empty list, which the size checks of the callers
  // catch.
  return at <= file.size() ? std::vector<uint8_t>(file.begin() + at, file.end()) : std::vector<uint8_t>();
}

TEST_F(ConvertImageTest, PaletteBlindWritersGetThePictureNotItsIndices) {
  // Two-colour frames, left half index 0, right half index 1, in both palette orders.
  std::vector<uint8_t> halves(16 * 16);
  // i % 16 is the column. At one bit per pixel a row of 16 takes two bytes, so the first byte is
  // the left half and the second the right.
  for (size_t i = 0; i < halves.size(); ++i) halves[i] = (i % 16) < 8 ? 0 : 1;
  const std::string blackFirst =
      Icon("bf.ico", {icotest::PalettedEntry(16, 16, 1, {0x000000, 0xFFFFFF}, halves)});
  const std::string whiteFirst =
      Icon("wf.ico", {icotest::PalettedEntry(16, 16, 1, {0xFFFFFF, 0x000000}, halves)});
  // A flattened, dithered picture: a solid white page.
  const std::string white =
      Icon("w.ico", {icotest::BmpEntry(icotest::SolidImage(16, 16, 0x00000000), 32)});
  struct Case {
    const std::string* icon;
    const char* ext;
    uint8_t left, right;  // first byte of each half of the top row
  };
  // The indices are the same in both icons and only the palette is swapped, so the expected bytes
  // swap too. A writer that stored bare indices would give the same bytes for both.
  const Case cases[] = {
      {&blackFirst, "pbm", 0xFF, 0x00}, {&whiteFirst, "pbm", 0x00, 0xFF},  // pbm: 1 is black
      {&blackFirst, "wbmp", 0x00, 0xFF}, {&whiteFirst, "wbmp", 0xFF, 0x00},  // wbmp: 1 is white
      {&white, "pbm", 0x00, 0x00},       {&white, "wbmp", 0xFF, 0xFF},
  };
  for (const Case& c : cases) {
    Target(c.ext);
    ASSERT_TRUE(Convert(*c.icon)) << *c.icon << " " << c.ext;
    const std::vector<uint8_t> pixels =
        PixelBytes(testutil::ReadFileBytes(gJob.outputPath), c.ext);
    ASSERT_GE(pixels.size(), 2u);
    EXPECT_EQ(pixels[0], c.left) << *c.icon << " " << c.ext;
    EXPECT_EQ(pixels[1], c.right) << *c.icon << " " << c.ext;
  }

  // A colour palette: pgm stores grey levels, the JPEG-2000 coders take the page at all.
  const std::vector<uint8_t> zeros(32 * 32, 0);
  // All pixels use index 0, which is green. Storing the index instead of the colour would give 0,
  // far from the expected grey.
  const std::string green =
      Icon("g.ico", {icotest::PalettedEntry(32, 32, 8, {0x00FF00, 0xFF0000}, zeros)});
  const std::string green4 =
      Icon("g4.ico", {icotest::PalettedEntry(32, 32, 4, {0x00FF00, 0xFF0000}, zeros)});
  for (const std::string* icon : {&green, &green4}) {
    Target("pgm");
    ASSERT_TRUE(Convert(*icon)) << *icon;
    const std::vector<uint8_t> grey = PixelBytes(testutil::ReadFileBytes(gJob.outputPath), "pgm");
    // At one byte per pixel, 32 x 32 pixels make 1024 bytes.
    ASSERT_EQ(grey.size(), 32u * 32u) << *icon;
    // Green weighs 0.7152 in the luma: 0.7152 * 255 = 182.4.
    EXPECT_NEAR(grey[0], 182, 2) << *icon << ": the luma of pure green, not palette index 0";
    for (const char* ext : {"j2k", "jp2"}) {
      Target(ext);
      EXPECT_TRUE(Convert(*icon)) << *icon << " " << ext;
      EXPECT_EQ(Reopen(gJob.outputPath).bpp, 8u) << *icon << " " << ext;
      // The tolerance is wider than for pgm, because the JPEG-2000 coding may be lossy.
      EXPECT_NEAR(PixelOf(gJob.outputPath, 5, 5).rgbGreen, 182, 4) << *icon << " " << ext;
    }
  }
}

TEST_F(ConvertImageTest, ExactPaletteBmpKeepsOnlyTheUsedColours) {
  std::vector<uint32_t> palette;
  for (uint32_t i = 0; i < 256; ++i) palette.push_back(i * 0x010101);
  std::vector<uint8_t> indices(16 * 16);
  // The palette has 256 greys, but only the first 16 are used.
  for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint8_t>(i % 16);
  const std::string icon = Icon("e.ico", {icotest::PalettedEntry(16, 16, 8, palette, indices)});
  Target("bmp", 8);
  gSettings.bmpColorTable = 1;
  ASSERT_TRUE(Convert(icon));
  const std::vector<uint8_t> data = testutil::ReadFileBytes(out_.File("e.bmp"));
  // Checked before the reads below, which index straight into the bytes.
  ASSERT_GE(data.size(), 118u);
  auto u32 = [&](size_t at) {
    // The top byte is widened to unsigned first, since a shift into the sign bit of an int would
    // give a negative number.
    return data[at] | data[at + 1] << 8 | data[at + 2] << 16 | static_cast<uint32_t>(data[at + 3]) << 24;
  };
  // The pixels start after 14 + 40 bytes of headers and 16 colours of 4 bytes each: 54 + 64 = 118.
  EXPECT_EQ(u32(10), 118u);
  // Offset 46 is 32 bytes into the info header, where the number of colours used is kept.
  EXPECT_EQ(u32(46), 16u);
  EXPECT_EQ(u32(2), data.size());
  EXPECT_EQ(Reopen(out_.File("e.bmp")).bpp, 8u);

  gSettings.bmpColorTable = 0;
  ASSERT_TRUE(Convert(icon));
  const std::vector<uint8_t> full = testutil::ReadFileBytes(out_.File("e.bmp"));
  // With the full table, 54 + 256 * 4 = 1078. Two bytes of the offset are enough for that.
  EXPECT_EQ(full[10] | full[11] << 8, 1078);
}

TEST_F(ConvertImageTest, EveryFormatRoundTripsWithItsAutomaticDepth) {
  struct Case {
    const char* ext;
    unsigned depth;  // as reopened
  };
  // pgm, pbm and ppm are written in their binary forms, exr, hdr and pfm as float RGB; ppm takes
  // 48 bits as the first of its depths to hold 32; the xpm reader gives 8 bits back for
  // pictures of up to 256 colours.
  const Case cases[] = {
      {"bmp", 32}, {"dds", 32}, {"exr", 96}, {"gif", 8},   {"hdr", 96},  {"ico", 32},
      {"j2k", 32}, {"jng", 32}, {"jp2", 32}, {"jpg", 24},  {"jxr", 32},  {"pbm", 1},
      {"pcx", 24}, {"pfm", 96}, {"pgm", 8},  {"png", 32},  {"ppm", 48},  {"psd", 32},
      {"tga", 32}, {"tiff", 32}, {"wbmp", 1}, {"webp", 32}, {"xpm", 8},
  };
  // A format added to the output list fails here until it gets a row in the table.
  ASSERT_EQ(std::size(cases), OutputExtensionList.size());
  const std::string icon = Icon("f.ico", {icotest::BmpEntry(icotest::SampleArt(40, 32), 32)});
  for (const Case& c : cases) {
    Target(c.ext);
    EXPECT_TRUE(Convert(icon)) << c.ext;
    // Automatic depth starts from the page's 32 bits and takes what NextAllowedBpp finds for the
    // format, which may differ from the depth as reopened.
    EXPECT_EQ(gJob.target.bitsPerPixel, NextAllowedBpp(c.ext, 32)) << c.ext;
    // The library's JPEG XR reader fails here; the round-trip test reads jxr with jxrlib.
    if (std::string(c.ext) == "jxr") continue;
    const Opened o = Reopen(out_.File(std::string("f.") + c.ext));
    EXPECT_EQ(o.width, 40u) << c.ext;
    EXPECT_EQ(o.height, 32u) << c.ext;
    EXPECT_EQ(o.bpp, c.depth) << c.ext;
  }
  for (const std::string& name : OutputFiles()) {
    // No output name may start with the prefix that temporary files carry.
    EXPECT_EQ(name.rfind("glintrove", 0), std::string::npos) << "temporary file left: " << name;
  }
}

TEST_F(ConvertImageTest, EveryAllowedDepthIsWritten) {
  const std::string icon = Icon("d.ico", {icotest::BmpEntry(icotest::SampleArt(32, 32), 32)});
  for (const std::string& ext : OutputExtensionList) {
    // The depths come from the format table itself, so a depth added there is tested without a
    // change here.
    for (const int32_t bpp : FindOutputFormat(ext)->allowedDepths) {
      Target(ext, bpp);
      // The depth goes into the name, so the outputs of one format stay apart: d_24.bmp beside
      // d_32.bmp.
      gSettings.filenameMask = "%filename%_%bpp%.%ext%";
      EXPECT_TRUE(Convert(icon)) << ext << " at " << bpp;
      const std::string out = out_.File("d_" + std::to_string(bpp) + "." + ext);
      if (ext == "jxr") {
        EXPECT_TRUE(PathExists(out)) << bpp;
        continue;
      }
      const Opened o = Reopen(out);
      EXPECT_EQ(o.width, 32u) << ext << " at " << bpp;
      // A depth that was asked for must come through as it is, unlike the automatic one.
      EXPECT_EQ(gJob.target.bitsPerPixel, bpp);
    }
  }
}

TEST_F(ConvertImageTest, NonIconsEmptyAndMissingFilesFailWithoutWriting) {
  ASSERT_TRUE(testutil::WriteFileText(in_.File("text.ico"), "this is not an icon at all"));
  ASSERT_TRUE(testutil::WriteFileText(in_.File("empty.ico"), ""));
  // A valid png under an ico name: the content decides, so it must be refused like plain text.
  std::vector<uint8_t> png = icotest::EncodePng(icotest::SampleArt(16, 16));
  ASSERT_TRUE(testutil::WriteFileBytes(in_.File("really-a-png.ico"), png));
  for (const char* name : {"text.ico", "empty.ico", "really-a-png.ico", "missing.ico"}) {
    EXPECT_FALSE(Convert(in_.File(name))) << name;
    EXPECT_TRUE(gConvertResult.writtenPaths.empty()) << name;
  }
  EXPECT_TRUE(OutputFiles().empty());
}

TEST_F(ConvertImageTest, MalformedIconsFailAloneBesideGoodOnes) {
  const std::string folder = testutil::SourcePath("tests/data/malformed/");
  std::vector<FolderEntry> entries;
  ASSERT_TRUE(ListFolder(folder, &entries));
  // Guards against an empty folder, with which the loop would pass without testing anything.
  ASSERT_GE(entries.size(), 7u);
  const std::string good = Icon("good.ico", NumberedFrames(1));
  for (const FolderEntry& e : entries) {
    EXPECT_FALSE(Convert(folder + e.name)) << e.name;
    // A good icon right after each bad one shows that a failure leaves nothing behind that spoils
    // the next file.
    EXPECT_TRUE(Convert(good)) << "after " << e.name;
  }
  // The good icon writes the same name each time, so one file is left, and none from the malformed
  // icons.
  EXPECT_EQ(OutputFiles(), std::vector<std::string>{"good.png"});
}

TEST_F(ConvertImageTest, NeverWritesOverTheInputFile) {
  const std::string icon = Icon("self.ico", NumberedFrames(1));
  const std::vector<uint8_t> before = testutil::ReadFileBytes(icon);
  Target("ico");
  // With the same folder, name and extension, the output path is the input path.
  gJob.outputFolder = in_.path();
  EXPECT_FALSE(Convert(icon));
  EXPECT_TRUE(gConvertResult.writtenPaths.empty());
  EXPECT_EQ(testutil::ReadFileBytes(icon), before);
  std::vector<FolderEntry> entries;
  ListFolder(in_.path(), &entries);
  EXPECT_EQ(entries.size(), 1u) << "no temporary file is left";

  // A symbolic link to the input counts as the input too.
  std::filesystem::create_symlink(icon, out_.File("self.ico"));
  // The two paths now differ as text but lead to one file, so a comparison of path strings would
  // not notice it.
  gJob.outputFolder = out_.path();
  EXPECT_FALSE(Convert(icon));
  EXPECT_EQ(testutil::ReadFileBytes(icon), before);
}

TEST_F(ConvertImageTest, OneFailedPageFailsTheFile) {
  const std::string icon = Icon("a.ico", NumberedFrames(2));
  // A folder where the first page's file would go makes that page fail.
  ASSERT_TRUE(MakeFolder(out_.File("a[1].png")));
  EXPECT_FALSE(Convert(icon));
  // The second page is still written and listed after the first one fails, though the call as a
  // whole returns false.
  EXPECT_EQ(gConvertResult.writtenPaths, std::vector<std::string>{out_.File("a[2].png")});
  EXPECT_TRUE(IsFolder(out_.File("a[1].png")));
}

TEST_F(ConvertImageTest, AFailedSaveKeepsTheExistingOutput) {
  const std::string icon = Icon("k.ico", NumberedFrames(1));
  for (const char* ext : {"gif", "psd"}) {
    const std::string out = out_.File(std::string("k.") + ext);
    ASSERT_TRUE(testutil::WriteFileText(out, "earlier output"));
    // A depth the writer cannot store: gif holds palettes only, and a bad depth fails the page.
    Target(ext, std::string(ext) == "gif" ? 24 : 7);
    EXPECT_FALSE(Convert(icon)) << ext;
    // The old content survives the failed save, so the output must not be touched before the new
    // file is complete.
    EXPECT_EQ(testutil::ReadFileText(out), "earlier output") << ext;
  }
  EXPECT_EQ(OutputFiles().size(), 2u) << "no temporary file is left";
}

TEST_F(ConvertImageTest, PipelineStepsApplyBeforeSaving) {
  gSettings.doImageResize = 1;
  gSettings.imageWidth = 50;
  // Unit 1 is per cent and unit 0 is pixels, so this asks for half the width and exactly 8 pixels
  // of height.
  gSettings.imageWidthUnit = 1;
  gSettings.imageHeight = 8;
  gSettings.imageHeightUnit = 0;
  gSettings.doImageRotation = 1;
  gSettings.imageRotation = 90;
  gSettings.imageRotationType = 0;
  gSettings.doImageGreyscale = 1;
  ASSERT_TRUE(Convert(Icon("s.ico", {icotest::BmpEntry(icotest::SampleArt(32, 16), 32)})));
  // Turned to 16 x 32, then half the width and 8 pixels high.
  const Opened o = Reopen(out_.File("s.png"));
  // The turn comes before the resize: 32 x 16 becomes 16 x 32, and half of 16 is 8. In the other
  // order the result would be 16 x 8 turned to 8 x 16, and the height check would fail.
  EXPECT_EQ(o.width, 8u);
  EXPECT_EQ(o.height, 8u);
  EXPECT_EQ(gJob.imageWidth, 8);
  EXPECT_EQ(gJob.imageHeight, 8);
  // Turning the picture grey does not lower the depth, since the loaded page had 32 bits.
  EXPECT_EQ(gJob.target.bitsPerPixel, 32) << "automatic depth follows the page as loaded";
}

}  // namespace
