// Every output format, from every common icon depth and size, read back by real readers:
// ImageMagick, OpenJPEG's and jxrlib's decoders, icotool and netpbm.
#include "core/convert_files_thread.h"
#include "core/convert_image.h"
#include "core/input_files.h"
#include "queue_fixture.h"
#include "support/ico_writer.h"
#include "support/image_tools.h"
#include "support/test_util.h"

#include <IL/il.h>
#include <IL/ilu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

using imagetools::DifferingPixels;
using imagetools::HaveTool;
using imagetools::Quote;
using imagetools::RunCommand;

struct Reading {
  unsigned width = 0;
  unsigned height = 0;
  unsigned channelDepth = 0;  // bits per channel
  std::string channels;       // "gray", "srgb", "srgba" ...
};

std::ostream& operator<<(std::ostream& out, const Reading& r) {
  return out << r.width << "x" << r.height << " " << r.channelDepth << "-bit " << r.channels;
}

// ImageMagick's view of the file's first image.
Reading ReadWithMagick(const std::string& path, const std::string& coder = {}) {
  std::istringstream in(RunCommand("identify -format '%w %h %z %[channels]\\n' " +
                            Quote(coder.empty() ? path : coder + ":" + path)));
  Reading r;
  in >> r.width >> r.height >> r.channelDepth >> r.channels;
  return r;
}

// The OpenEXR tools' view: size from the data window, the channels and their sample type.
Reading ReadWithExrHeader(const std::string& path) {
  std::istringstream in(RunCommand("exrheader " + Quote(path)));
  Reading r;
  std::string line;
  int channels = 0;
  while (std::getline(in, line)) {
    if (line.find("16-bit floating-point") != std::string::npos) r.channelDepth = 16, ++channels;
    if (line.find("32-bit floating-point") != std::string::npos) r.channelDepth = 32, ++channels;
    unsigned x0, y0, x1, y1;
    if (std::sscanf(line.c_str(), "dataWindow (type box2i): (%u %u) - (%u %u)", &x0, &y0, &x1,
                    &y1) == 4) {
      r.width = x1 - x0 + 1;
      r.height = y1 - y0 + 1;
    }
  }
  r.channels = channels == 3 ? "rgb" : channels == 4 ? "rgba" : std::to_string(channels);
  return r;
}

// icotool's view of an icon's first image: "--width=48 --height=32 --bit-depth=16 ...".
Reading ReadWithIcotool(const std::string& path) {
  const std::string listing = RunCommand("icotool -l " + Quote(path));
  Reading r;
  auto field = [&](const char* name) {
    const size_t at = listing.find(name);
    return at == std::string::npos ? 0u
                                   : static_cast<unsigned>(std::atoi(listing.c_str() + at + std::strlen(name)));
  };
  r.width = field("--width=");
  r.height = field("--height=");
  r.channelDepth = field("--bit-depth=");
  return r;
}

// jxr goes through jxrlib's own decoder first: ImageMagick's delegate for it decodes into PNM,
// which holds neither alpha nor 5-6-5 pixels, and this decoder's PNM writer loses one-bit pages.
Reading ReadBack(const std::string& ext, const std::string& path, int32_t bpp) {
  if (ext == "exr") return ReadWithExrHeader(path);
  if (ext == "jxr") {
    const std::string decoded = path + (bpp == 16 ? ".bmp" : ".tif");
    RunCommand("JxrDecApp -i " + Quote(path) + " -o " + Quote(decoded));
    return ReadWithMagick(decoded);
  }
  // ImageMagick takes a name ending in "[n]" as a frame choice; naming the coder avoids that.
  return ReadWithMagick(path, ext == "tiff" ? "tif" : ext);
}

// What the readers report for each format and written depth (and source depth, where it
// matters). ImageMagick shows PNG palettes at 8 bits, drops the alpha channel of dds when it is
// opaque and of psd always, reads icon masks as alpha and WBMP at its own quantum depth; the
// OpenEXR writer stores half floats.
struct Expected {
  const char* ext;
  int32_t bpp;
  unsigned channelDepth;
  const char* channels;
  int source = 0;  // 0: any
};
const Expected kReadings[] = {
    {"bmp", 1, 1, "srgb"},   {"bmp", 4, 4, "srgb"},   {"bmp", 8, 8, "srgb"},
    {"bmp", 24, 8, "srgb"},  {"bmp", 32, 8, "srgba"}, {"dds", 32, 8, "srgba", 32}, {"dds", 32, 8, "srgb"},
    {"exr", 96, 16, "rgb"},  {"gif", 8, 8, "srgb"},   {"hdr", 96, 16, "rgb"},
    {"ico", 1, 1, "srgba"},  {"ico", 4, 4, "srgba"},  {"ico", 8, 8, "srgba"},
    {"ico", 24, 8, "srgba"}, {"ico", 32, 8, "srgba"}, {"j2k", 8, 8, "gray"},
    {"j2k", 24, 8, "srgb"},  {"j2k", 32, 8, "srgba"}, {"jng", 24, 16, "srgb"},
    {"jng", 32, 16, "srgba"}, {"jp2", 8, 8, "gray"},  {"jp2", 24, 8, "srgb"},
    {"jp2", 32, 8, "srgba"}, {"jpg", 8, 8, "srgb"},   {"jpg", 24, 8, "srgb"},
    {"jxr", 1, 1, "gray"},   {"jxr", 8, 8, "gray"},   {"jxr", 24, 8, "srgb"},
    {"jxr", 32, 8, "srgba"}, {"pbm", 1, 1, "gray"},   {"pcx", 24, 8, "srgb"},
    {"pfm", 96, 32, "srgb"}, {"pgm", 8, 8, "gray"},   {"png", 1, 8, "srgb"},
    {"png", 4, 8, "srgb"},   {"png", 8, 8, "srgb"},   {"png", 24, 8, "srgb"},
    {"png", 32, 8, "srgba"}, {"ppm", 24, 8, "srgb"},  {"ppm", 48, 16, "srgb"},  {"psd", 32, 8, "srgb"},
    {"tga", 8, 8, "srgb"},   {"tga", 24, 8, "srgb"},  {"tga", 32, 8, "srgba"},
    {"tiff", 1, 1, "srgb"},  {"tiff", 4, 4, "srgb"},  {"tiff", 8, 8, "srgb"},
    {"tiff", 24, 8, "srgb"}, {"tiff", 32, 8, "srgba"}, {"wbmp", 1, 16, "srgb"},
    {"webp", 24, 8, "srgb"}, {"webp", 32, 8, "srgba"}, {"xpm", 24, 8, "srgb"},
};

const Expected* ExpectedReading(const std::string& ext, int32_t bpp, int source) {
  for (const Expected& e : kReadings) {
    if (ext == e.ext && bpp == e.bpp && (e.source == 0 || e.source == source)) return &e;
  }
  return nullptr;
}

class OutputRoundTripTest : public QueueTest {
 protected:
  void SetUp() override {
    QueueTest::SetUp();
    if (!HaveTool("identify")) GTEST_SKIP() << "ImageMagick is not installed";
    // What Main does before any conversion.
    ilInit();
    iluInit();
  }

  bool Convert(const std::string& ext, const std::string& icon, int32_t bpp = 0) {
    *OutputBppSetting(gSettings, ext) = bpp;
    EXPECT_TRUE(FillOutputTarget(ext, gJob.target));
    gJob.currentFile = icon;
    return ConvertImageFile();
  }

  std::string Icon(const std::string& name, const std::vector<icotest::Entry>& entries) {
    const std::string path = in_.File(name);
    EXPECT_TRUE(icotest::WriteIco(path, entries));
    return path;
  }

  testutil::TempDir in_;
  testutil::TempDir out_;
};

TEST_F(OutputRoundTripTest, EveryFormatFromEveryDepthAndSizeReadsBack) {
  for (const char* tool : {"exrheader", "icotool", "JxrDecApp"}) {
    if (!HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  }
  const int depths[] = {1, 4, 8, 24, 32};
  const int sizes[] = {16, 32, 256};
  std::vector<std::string> icons;
  for (int depth : depths) {
    for (int size : sizes) {
      const std::string name = "d" + std::to_string(depth) + "s" + std::to_string(size);
      // Opaque masks keep the page at its own depth (a mask with holes reads as 32 bits).
      icons.push_back(Icon(name + ".ico",
                           {icotest::BmpEntry(icotest::SampleArt(size, size, depth), depth, true)}));
    }
  }
  for (const OutputFormat& format : OutputFormatTable()) {
    const std::string ext = format.extension;
    SCOPED_TRACE(ext);
    gJob.outputFolder = out_.File(ext + "/");
    ASSERT_TRUE(MakeFolder(gJob.outputFolder));
    ASSERT_TRUE(FillOutputTarget(ext, gJob.target));
    InputFileMap.Clear();
    for (const std::string& icon : icons) ASSERT_TRUE(AddInputFile(icon));
    ResetProgressResult();
    EXPECT_EQ(RunWorker(ConvertFilesThread, WorkerKind::Conversion),
              static_cast<int32_t>(icons.size()));

    for (int depth : depths) {
      for (int size : sizes) {
        const std::string name = "d" + std::to_string(depth) + "s" + std::to_string(size);
        SCOPED_TRACE(name);
        const int32_t written = NextAllowedBpp(ext, depth);
        const std::string path = gJob.outputFolder + name + "." + ext;
        const Reading r = ReadBack(ext, path, written);
        const unsigned side = size > format.maxSide && format.maxSide > 0
                                  ? static_cast<unsigned>(format.maxSide)
                                  : static_cast<unsigned>(size);
        EXPECT_EQ(r.width, side) << r;
        EXPECT_EQ(r.height, side) << r;
        const Expected* e = ExpectedReading(ext, written, depth);
        ASSERT_NE(e, nullptr) << written;
        EXPECT_EQ(r.channelDepth, e->channelDepth) << r;
        EXPECT_EQ(r.channels, e->channels) << r;
        if (ext == "ico") {
          EXPECT_EQ(ReadWithIcotool(path).channelDepth, static_cast<unsigned>(written));
        }
      }
    }
  }
  InputFileMap.Clear();
}

// The pages the image library refused: JPEG-2000 below 32 px and every JPEG XR page.
TEST_F(OutputRoundTripTest, SmallJpeg2000AndEveryJpegXrPageIsWritten) {
  if (!HaveTool("JxrDecApp")) GTEST_SKIP() << "JxrDecApp is not installed";
  for (const char* ext : {"j2k", "jp2", "jxr"}) {
    for (int size : {16, 24, 48}) {
      for (int depth : {24, 32}) {
        const std::string name = std::to_string(size) + "_" + std::to_string(depth);
        SCOPED_TRACE(std::string(ext) + " " + name);
        const std::string icon =
            Icon(name + ".ico", {icotest::BmpEntry(icotest::SampleArt(size, size), depth)});
        gJob.outputFolder = out_.path();
        ASSERT_TRUE(FillOutputTarget(ext, gJob.target));
        InputFileMap.Clear();
        ASSERT_TRUE(AddInputFile(icon));
        ResetProgressResult();
        EXPECT_EQ(RunWorker(ConvertFilesThread, WorkerKind::Conversion), 1);
        const std::string path = out_.File(name + "." + ext);
        const Reading r = ReadBack(ext, path, gJob.target.bitsPerPixel);
        EXPECT_EQ(r.width, static_cast<unsigned>(size)) << r;
        EXPECT_EQ(r.height, static_cast<unsigned>(size)) << r;
        if (std::string(ext) == "jxr") {
          // Lossless: the decoded picture is the icon's page, alpha included.
          EXPECT_EQ(DifferingPixels(icon, path + ".tif"), 0);
        } else if (size < 32) {
          // OpenJPEG's own decoder reads the codestream too.
          const std::string decoded = path + ".png";
          RunCommand("opj_decompress -i " + Quote(path) + " -o " + Quote(decoded));
          EXPECT_EQ(ReadWithMagick(decoded).width, static_cast<unsigned>(size));
        }
      }
    }
  }
  InputFileMap.Clear();
}

// ImageMagick's peak signal-to-noise ratio of two pictures in dB (1000 when equal, -1 unread).
double PeakSignalToNoise(const std::string& a, const std::string& b) {
  const std::string out = RunCommand("compare -metric PSNR " + Quote(a) + " " + Quote(b) + " null:", true);
  if (out.rfind("inf", 0) == 0) return 1000;
  return out.empty() || !std::isdigit(static_cast<unsigned char>(out[0])) ? -1 : std::atof(out.c_str());
}

// Lossy at 16:1, but still the picture: small pages written by the library at that rate were a
// grey smear, its headers having taken the budget (24 bits at 32 px, grey at 48 px).
TEST_F(OutputRoundTripTest, SmallJpeg2000PagesKeepThePicture) {
  struct Case {
    int size;
    int32_t bpp;  // the grey pages are held against the library's pgm of the same page
  };
  const Case cases[] = {{24, 24}, {32, 24}, {36, 24}, {48, 24}, {32, 8}, {48, 8}, {56, 8}};
  for (const char* ext : {"j2k", "jp2"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(ext) + " " + std::to_string(c.size) + " " + std::to_string(c.bpp));
      icotest::Image picture = icotest::SampleArt(c.size, c.size);
      for (uint32_t& p : picture.pixels) p |= 0xFF000000u;
      const std::string name = "p" + std::to_string(c.size) + "_" + std::to_string(c.bpp);
      const std::string icon = Icon(name + ".ico", {icotest::BmpEntry(picture, 24)});
      gJob.outputFolder = out_.path();
      std::string reference = in_.File(name + ".png");
      if (c.bpp == 8) {
        ASSERT_TRUE(Convert("pgm", icon));
        reference = out_.File(name + ".pgm");
      } else {
        ASSERT_TRUE(testutil::WriteFileBytes(reference, icotest::EncodePng(picture)));
      }
      ASSERT_TRUE(Convert(ext, icon, c.bpp));
      EXPECT_GT(PeakSignalToNoise(out_.File(name + "." + ext), reference), 25.0);
    }
  }
}

// A 16-bit icon page carries its 5-5-5 pixels without colour masks. Kept at 16 bits (bmp) or
// taken to 48 or 96 bits, the picture must stay the same within 5-bit steps.
TEST_F(OutputRoundTripTest, SixteenBitPagesKeepTheirColours) {
  if (!HaveTool("JxrDecApp")) GTEST_SKIP() << "JxrDecApp is not installed";
  struct Case {
    const char* ext;
    int32_t bpp;  // 0: automatic
  };
  const Case cases[] = {{"bmp", 0}, {"png", 48}, {"tiff", 96}, {"hdr", 0},
                        {"jxr", 96}, {"jxr", 16}};
  icotest::Image picture = icotest::SampleArt(24, 20);
  for (uint32_t& p : picture.pixels) p |= 0xFF000000u;
  const std::string icon = Icon("sixteen.ico", {icotest::BmpEntry(picture, 16)});
  const std::string reference = in_.File("sixteen.png");
  ASSERT_TRUE(testutil::WriteFileBytes(reference, icotest::EncodePng(picture)));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ext) + " " + std::to_string(c.bpp));
    gJob.outputFolder = out_.File(std::string(c.ext) + std::to_string(c.bpp) + "/");
    ASSERT_TRUE(MakeFolder(gJob.outputFolder));
    ASSERT_TRUE(Convert(c.ext, icon, c.bpp));
    std::string path = gJob.outputFolder + "sixteen." + c.ext;
    if (std::string(c.ext) == "jxr") {
      const std::string decoded = path + (c.bpp == 16 ? ".bmp" : ".tif");
      RunCommand("JxrDecApp -i " + Quote(path) + " -o " + Quote(decoded));
      path = decoded;
    }
    // 5 bits a channel: within 8 of 255, about 3 percent.
    EXPECT_EQ(DifferingPixels(path, reference, 4), 0);
  }
}

enum class Pixels {
  Same,      // every pixel as in the source
  FiveBits,  // 5-5-5 pixels: each colour channel within 8 of the source
  Reduced,   // a palette of 2 to 256 colours chosen by the depth step
};

// The largest difference of one colour channel between a 16-bit icon's pixels and the
// picture. No reader at hand decodes them: ImageMagick and icoutils take 16-bit icon pixels for
// palette indices, and the image library's icon reader skips no colour table there. So this
// reads the file as the BMP layout defines it: 5-5-5 words after the header and the table the
// header counts, bottom row first, rows padded to 4 bytes.
int LargestChannelDifference(const std::string& path, const icotest::Image& picture) {
  const std::vector<uint8_t> d = testutil::ReadFileBytes(path);
  auto u16 = [&](size_t at) { return at + 2 <= d.size() ? d[at] | d[at + 1] << 8 : 0; };
  auto u32 = [&](size_t at) { return static_cast<uint32_t>(u16(at) | u16(at + 2) << 16); };
  if (d.size() < 22 + 40 || u16(22 + 14) != 16) return 256;
  const size_t frame = u32(18);
  const size_t pixels = frame + u32(frame) + 4 * u32(frame + 32);
  const size_t stride = (static_cast<size_t>(picture.width) * 16 + 31) / 32 * 4;
  int largest = 0;
  for (int y = 0; y < picture.height; ++y) {
    const size_t row = pixels + static_cast<size_t>(picture.height - 1 - y) * stride;
    for (int x = 0; x < picture.width; ++x) {
      const unsigned word = u16(row + 2 * static_cast<size_t>(x));
      const uint32_t argb = picture.At(x, y);
      const int got[] = {static_cast<int>((word >> 10) & 31) << 3,
                         static_cast<int>((word >> 5) & 31) << 3, static_cast<int>(word & 31) << 3};
      const int want[] = {static_cast<int>((argb >> 16) & 0xFF),
                          static_cast<int>((argb >> 8) & 0xFF), static_cast<int>(argb & 0xFF)};
      for (int c = 0; c < 3; ++c) largest = std::max(largest, std::abs(got[c] - want[c]));
    }
  }
  return largest;
}

// Pages the library cannot write as icons: not square, below 16 px, or 16 bits.
TEST_F(OutputRoundTripTest, IconPagesOfAnyShapeAndEveryDepthReadBack) {
  if (!HaveTool("icotool")) GTEST_SKIP() << "icotool is not installed";
  struct Case {
    int width;
    int height;
    int sourceDepth;
    int32_t bpp;  // 0: automatic
    Pixels pixels;
  };
  using P = Pixels;
  const Case cases[] = {
      {48, 32, 32, 0, P::Same},  {8, 8, 32, 0, P::Same},     {16, 16, 24, 16, P::FiveBits},
      {40, 40, 32, 16, P::FiveBits}, {20, 12, 8, 0, P::Same}, {32, 32, 32, 1, P::Reduced},
      {32, 32, 32, 4, P::Reduced}, {32, 32, 32, 8, P::Reduced}, {32, 32, 32, 16, P::FiveBits},
      {32, 32, 24, 24, P::Same}, {32, 32, 32, 32, P::Same},  {1, 1, 32, 0, P::Same},
  };
  for (const Case& c : cases) {
    const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height) + "_" +
                             std::to_string(c.sourceDepth) + "_" + std::to_string(c.bpp);
    SCOPED_TRACE(name);
    // Opaque, so that the written page and the source agree on every pixel's alpha.
    const icotest::Image picture = icotest::SampleArt(c.width, c.height);
    const std::string icon =
        Icon(name + ".ico", {icotest::BmpEntry(picture, c.sourceDepth, true)});
    gJob.outputFolder = out_.path();
    *OutputBppSetting(gSettings, "ico") = c.bpp;
    ASSERT_TRUE(FillOutputTarget("ico", gJob.target));
    gJob.currentFile = icon;
    ASSERT_TRUE(ConvertImageFile());
    const int32_t written = gJob.target.bitsPerPixel;
    const std::string path = out_.File(name + ".ico");
    const Reading magick = ReadWithMagick(path, "ico");
    EXPECT_EQ(magick.width, static_cast<unsigned>(c.width)) << magick;
    EXPECT_EQ(magick.height, static_cast<unsigned>(c.height)) << magick;
    const Reading icotool = ReadWithIcotool(path);
    EXPECT_EQ(icotool.width, static_cast<unsigned>(c.width));
    EXPECT_EQ(icotool.height, static_cast<unsigned>(c.height));
    EXPECT_EQ(icotool.channelDepth, static_cast<unsigned>(written));
    if (c.pixels == P::Same) {
      EXPECT_EQ(DifferingPixels(icon, path), 0);
    }
    if (c.pixels == P::FiveBits) {
      // 16 bits hold no alpha: the soft edge of a 32-bit page is shown on white.
      icotest::Image shown = picture;
      for (uint32_t& p : shown.pixels) {
        const uint32_t a = c.sourceDepth == 32 ? p >> 24 : 255;
        auto onWhite = [&](int shift) {
          return ((p >> shift & 0xFF) * a + 255 * (255 - a)) / 255 << shift;
        };
        p = 0xFF000000u | onWhite(16) | onWhite(8) | onWhite(0);
      }
      // Within 5-bit steps, and one more for the rounding of the compositing.
      EXPECT_LE(LargestChannelDifference(path, shown), 8);
      // gdk-pixbuf's icon reader decodes 16-bit pixels; its thumbnailer keeps a picture whose
      // longer side is the size asked for.
      if (HaveTool("gdk-pixbuf-thumbnailer")) {
        const std::string decoded = path + ".png";
        const std::string reference = path + ".source.png";
        ASSERT_TRUE(testutil::WriteFileBytes(reference, icotest::EncodePng(shown)));
        RunCommand("gdk-pixbuf-thumbnailer -s " + std::to_string(std::max(c.width, c.height)) +
                   " " + Quote(path) + " " + Quote(decoded));
        EXPECT_EQ(DifferingPixels(decoded, reference, 4), 0);
      }
    }
  }
}

struct Rgba {
  int r = -1, g = -1, b = -1, a = -1;
};

std::ostream& operator<<(std::ostream& out, const Rgba& c) {
  return out << "(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
}

bool Near(const Rgba& got, const Rgba& want, int tolerance) {
  return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
         std::abs(got.b - want.b) <= tolerance && std::abs(got.a - want.a) <= tolerance;
}

// ImageMagick's reading of one pixel (x and y from the top left), 0 to 255 a channel; a picture
// without alpha reads as opaque.
Rgba MagickPixel(const std::string& file, int x, int y) {
  const std::string text =
      RunCommand("convert " + Quote(file) + " -alpha set -crop 1x1+" + std::to_string(x) + "+" +
                 std::to_string(y) + " -depth 8 txt:-");
  Rgba c;
  const size_t at = text.find(": (");
  if (at != std::string::npos) std::sscanf(text.c_str() + at, ": (%d,%d,%d,%d", &c.r, &c.g, &c.b, &c.a);
  return c;
}

// A 16 px icon page: red in the top half, blue in the bottom half, and the first row's first
// pixel green; with transparent, its four corner pixels have alpha 0 over black.
icotest::Image UpDownPicture(bool transparent) {
  icotest::Image picture = icotest::SolidImage(16, 16, 0xFFFF0000u);
  for (int y = 8; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) picture.At(x, y) = 0xFF0000FFu;
  }
  picture.At(0, 0) = 0xFF00FF00u;
  if (transparent) {
    for (int y : {0, 15}) {
      for (int x : {0, 15}) picture.At(x, y) = 0;
    }
  }
  return picture;
}

// PFM stores the bottom row first. ImageMagick and netpbm must both show the top row on top.
TEST_F(OutputRoundTripTest, PfmShowsTheTopRowOnTop) {
  const std::string icon = Icon("updown.ico", {icotest::BmpEntry(UpDownPicture(false), 32)});
  gJob.outputFolder = out_.path();
  ASSERT_TRUE(Convert("pfm", icon));
  const std::string path = out_.File("updown.pfm");
  const Rgba green{0, 255, 0, 255}, red{255, 0, 0, 255}, blue{0, 0, 255, 255};
  const std::string file = "pfm:" + path;
  EXPECT_TRUE(Near(MagickPixel(file, 0, 0), green, 0)) << MagickPixel(file, 0, 0);
  EXPECT_TRUE(Near(MagickPixel(file, 1, 0), red, 0)) << MagickPixel(file, 1, 0);
  EXPECT_TRUE(Near(MagickPixel(file, 0, 15), blue, 0)) << MagickPixel(file, 0, 15);
  if (HaveTool("pfmtopam")) {
    // Plain PPM: "P3 width height maxval", then the rows from the top, three numbers a pixel.
    std::istringstream in(
        RunCommand("pfmtopam -maxval 255 " + Quote(path) + " | pamtopnm -plain"));
    std::string magic;
    int width = 0, height = 0, maxval = 0;
    in >> magic >> width >> height >> maxval;
    ASSERT_EQ(magic, "P3");
    ASSERT_EQ(width, 16);
    ASSERT_EQ(height, 16);
    std::vector<int> values;
    for (int v; in >> v;) values.push_back(v);
    ASSERT_EQ(values.size(), 16u * 16u * 3u);
    EXPECT_EQ(std::vector<int>(values.begin(), values.begin() + 3), (std::vector<int>{0, 255, 0}));
    const size_t lastRow = 15u * 16u * 3u;
    EXPECT_EQ(std::vector<int>(values.begin() + lastRow, values.begin() + lastRow + 3),
              (std::vector<int>{0, 0, 255}));
  }
}

// A format that keeps alpha, written at a depth that holds none, shows transparent pixels on
// white, as the formats without alpha do, not as the black the icon stored under them. At 32
// bits they stay transparent. Lossy writers get a tolerance.
TEST_F(OutputRoundTripTest, TransparentPixelsAtDepthsWithoutAlphaComeOutWhite) {
  struct Case {
    const char* ext;
    int32_t bpp;
    bool keepsTransparency;
    int tolerance;
  };
  const Case cases[] = {
      {"png", 1, false, 0},  {"png", 4, false, 0},  {"png", 8, false, 0},   {"png", 24, false, 0},
      {"png", 48, false, 1}, {"png", 32, true, 0},  {"tga", 8, false, 0},   {"tga", 16, false, 0},
      {"tga", 24, false, 0}, {"tga", 32, true, 0},  {"ico", 1, false, 0},   {"ico", 4, false, 0},
      {"ico", 8, false, 0},  {"ico", 24, false, 0}, {"ico", 32, true, 0},   {"webp", 24, false, 24},
      {"webp", 32, true, 0}, {"jng", 24, false, 100}, {"jxr", 8, false, 0},  {"jxr", 24, false, 0},
  };
  const std::string icon = Icon("corners.ico", {icotest::BmpEntry(UpDownPicture(true), 32)});
  const std::string opaqueIcon = Icon("opaque.ico", {icotest::BmpEntry(UpDownPicture(false), 32)});
  const Rgba white{255, 255, 255, 255}, red{255, 0, 0, 255};
  for (const Case& c : cases) {
    const std::string ext = c.ext;
    SCOPED_TRACE(ext + " " + std::to_string(c.bpp));
    if (ext == "jxr" && !HaveTool("JxrDecApp")) continue;
    gJob.outputFolder = out_.File(ext + std::to_string(c.bpp) + "/");
    ASSERT_TRUE(MakeFolder(gJob.outputFolder));
    ASSERT_TRUE(Convert(c.ext, icon, c.bpp));
    std::string file = (ext == "jng" ? "jng:" : ext + ":") + gJob.outputFolder + "corners." + ext;
    if (ext == "jxr") {
      file = gJob.outputFolder + "corners.tif";
      RunCommand("JxrDecApp -i " + Quote(gJob.outputFolder + "corners.jxr") + " -o " + Quote(file));
    }
    for (int y : {0, 15}) {
      for (int x : {0, 15}) {
        const Rgba corner = MagickPixel(file, x, y);
        if (c.keepsTransparency) {
          EXPECT_EQ(corner.a, 0) << x << "," << y << " " << corner;
        } else {
          EXPECT_TRUE(Near(corner, white, c.tolerance)) << x << "," << y << " " << corner;
        }
      }
    }
    // The picture itself keeps its colours where the depth holds colour (1 and 4 bits, and 8
    // bits of jxr, are grey levels). Targa is checked at the corners only: ImageMagick 6 shows
    // its bottom-up rows the other way up, where netpbm and gdk-pixbuf do not.
    if (ext == "tga") continue;
    const bool colour = c.bpp >= 24 || (c.bpp == 8 && ext != "jxr");
    if (colour) {
      const Rgba inside = MagickPixel(file, 5, 5);
      EXPECT_TRUE(Near(inside, red, std::max(c.tolerance, 2))) << inside;
    }
    // An opaque page is written as before: exactly the icon's pixels where the depth holds them.
    if (c.bpp >= 24 && c.tolerance == 0 && ext != "jxr") {
      ASSERT_TRUE(Convert(c.ext, opaqueIcon, c.bpp));
      EXPECT_EQ(DifferingPixels(opaqueIcon, file.substr(0, file.rfind('/') + 1) + "opaque." + ext, 1), 0);
    }
  }
}

}  // namespace
