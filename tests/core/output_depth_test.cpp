/*
 * Runs pages through ConvertToOutputDepth and inspects what comes back. The function takes its
 * orders from the global gJob.target, which the tests write through Target(), and it takes the
 * image over and returns the result, with an empty Bitmap standing for failure. In automatic mode
 * it also reads gJob.sourceBitDepth and stores the depth it picked in the target. The fixture
 * resets only the target, so an automatic case has to set the source depth itself before
 * converting.
 */
#include "core/conversion_job.h"
#include "core/output_depth.h"
#include "core/output_formats.h"
#include "pipeline_images.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using pipeline_test::MakeImage;

class OutputDepthTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitOutputFormats();
    gJob.target = OutputTarget{};
  }
  // The depth is taken as given; an automatic target passes 0 here and expects the conversion to
  // replace it.
  void Target(const std::string& ext, int32_t bpp, bool automatic = false) {
    gJob.target.extension = ext;
    gJob.target.bitsPerPixel = bpp;
    gJob.target.automaticDepth = automatic ? 1 : 0;
  }
};

TEST_F(OutputDepthTest, EveryTargetDepthIsReached) {
  struct Case {
    const char* ext;
    int32_t target;
    int source;
    unsigned expected;
    FREE_IMAGE_TYPE type;
  };
  // The image type is checked beside the depth because deep pages are not plain bitmaps in
  // FreeImage: 48 bits must be FIT_RGB16 and 96 bits FIT_RGBF. The sources lie both above and
  // below the target, so a 4-bit page is raised to 16 bits as well as a 32-bit one reduced.
  const Case cases[] = {
      {"exr", 96, 32, 96, FIT_RGBF},  {"png", 48, 24, 48, FIT_RGB16}, {"png", 32, 8, 32, FIT_BITMAP},
      {"jpg", 24, 32, 24, FIT_BITMAP}, {"bmp", 16, 32, 16, FIT_BITMAP}, {"bmp", 16, 4, 16, FIT_BITMAP},
      {"gif", 8, 32, 8, FIT_BITMAP},  {"gif", 8, 4, 8, FIT_BITMAP},    {"jpg", 8, 32, 8, FIT_BITMAP},
      {"bmp", 4, 32, 4, FIT_BITMAP},  {"bmp", 1, 24, 1, FIT_BITMAP},   {"pbm", 1, 8, 1, FIT_BITMAP},
  };
  for (const Case& c : cases) {
    Target(c.ext, c.target);
    Bitmap out = ConvertToOutputDepth(MakeImage(8, 8, c.source));
    ASSERT_TRUE(out) << c.ext << " " << c.target << " from " << c.source;
    EXPECT_EQ(FreeImage_GetBPP(out.get()), c.expected) << c.ext << " from " << c.source;
    EXPECT_EQ(FreeImage_GetImageType(out.get()), c.type) << c.ext << " from " << c.source;
  }
}

TEST_F(OutputDepthTest, SixteenBitsAre555ForIcoAndTgaElse565) {
  for (const char* ext : {"ico", "tga", "bmp", "png"}) {
    Target(ext, 16);
    Bitmap out = ConvertToOutputDepth(MakeImage(4, 4, 24));
    ASSERT_TRUE(out) << ext;
    const bool is555 = std::string(ext) == "ico" || std::string(ext) == "tga";
    // Both layouts report 16 bits per pixel, so only the colour masks tell them apart.
    EXPECT_EQ(FreeImage_GetRedMask(out.get()), is555 ? FI16_555_RED_MASK : FI16_565_RED_MASK)
        << ext;
  }
  Target("tga", 16);
  // The temporary from MakeImage lives until the end of this statement, long enough for FreeImage
  // to read it through get().
  Bitmap deep(FreeImage_ConvertToRGB16(MakeImage(4, 4, 24).get()));
  Bitmap out = ConvertToOutputDepth(std::move(deep));
  ASSERT_TRUE(out) << "48-bit working images pass through 24 bits first";
  EXPECT_EQ(FreeImage_GetBPP(out.get()), 16u);
}

TEST_F(OutputDepthTest, EightBitsAreGreyForTheJpegFamilyAndPgmAndQuantizedElsewhere) {
  for (const char* ext : {"jpg", "j2k", "jp2", "jxr", "pgm"}) {
    Target(ext, 8);
    // Pure red makes the two routes distinguishable: a palette could hold it unchanged, while the
    // grey route must lose the hue and report FIC_MINISBLACK.
    Bitmap out = ConvertToOutputDepth(MakeImage(4, 4, 24, 0xFF0000));
    ASSERT_TRUE(out) << ext;
    EXPECT_EQ(FreeImage_GetColorType(out.get()), FIC_MINISBLACK) << ext;
  }
  Target("png", 8);
  Bitmap out = ConvertToOutputDepth(MakeImage(4, 4, 24, 0xFF0000));
  ASSERT_TRUE(out);
  EXPECT_EQ(FreeImage_GetColorType(out.get()), FIC_PALETTE);
  BYTE index = 0;
  // The quantizer may put red at any palette position, so the index is read from a pixel before
  // the palette is consulted.
  FreeImage_GetPixelIndex(out.get(), 1, 1, &index);
  EXPECT_EQ(FreeImage_GetPalette(out.get())[index].rgbRed, 0xFF);
  EXPECT_EQ(FreeImage_GetPalette(out.get())[index].rgbBlue, 0x00);
}

TEST_F(OutputDepthTest, SameDepthIsUntouchedAndUnknownDepthFails) {
  Target("png", 32);
  Bitmap image = MakeImage(4, 4, 32);
  FIBITMAP* before = image.get();
  Bitmap out = ConvertToOutputDepth(std::move(image));
  // An equal pointer shows that the page itself came back, not a converted copy.
  EXPECT_EQ(out.get(), before);
  // With automatic mode off, 0 is an unknown depth like 2 or 7 and does not mean "choose one".
  for (int32_t bad : {0, 2, 7, 64, 128}) {
    Target("png", bad);
    EXPECT_FALSE(ConvertToOutputDepth(MakeImage(4, 4, 24))) << bad;
  }
  Target("png", 24);
  EXPECT_FALSE(ConvertToOutputDepth(Bitmap()));
}

TEST_F(OutputDepthTest, AutomaticDepthFollowsTheSourcePageAndIsStored) {
  struct Case {
    const char* ext;
    int32_t sourceDepth;  // the page as loaded
    int workingDepth;     // the image after the earlier steps
    int32_t expected;
    FREE_IMAGE_COLOR_TYPE colour;
  };
  // The depth follows the page as loaded, not the working image: a 4-bit page widened to 24 bits
  // still becomes an 8-bit jpg. The psd row reaches 32 bits yet reads as FIC_RGB, because
  // FreeImage reports FIC_RGBALPHA only when some pixel is not opaque.
  const Case cases[] = {
      {"jpg", 32, 32, 24, FIC_RGB},         {"jpg", 4, 24, 8, FIC_MINISBLACK},
      {"png", 32, 32, 32, FIC_RGBALPHA},    {"png", 8, 24, 8, FIC_PALETTE},
      {"gif", 32, 32, 8, FIC_PALETTE},      {"ico", 2, 24, 4, FIC_PALETTE},
      {"xpm", 32, 32, 24, FIC_RGB},         {"exr", 8, 24, 96, FIC_RGB},
      {"pbm", 24, 24, 1, FIC_MINISBLACK},   {"psd", 8, 24, 32, FIC_RGB},
  };
  for (const Case& c : cases) {
    Target(c.ext, 0, true);
    gJob.sourceBitDepth = c.sourceDepth;
    Bitmap out = ConvertToOutputDepth(MakeImage(4, 4, c.workingDepth, 0x808080, 128));
    ASSERT_TRUE(out) << c.ext << " " << c.sourceDepth;
    EXPECT_EQ(gJob.target.bitsPerPixel, c.expected) << c.ext << " " << c.sourceDepth;
    EXPECT_EQ(static_cast<int32_t>(FreeImage_GetBPP(out.get())), c.expected) << c.ext;
    // The exr row, at 96 bits, is checked by depth alone.
    if (c.expected <= 32) {
      EXPECT_EQ(FreeImage_GetColorType(out.get()), c.colour) << c.ext << " " << c.sourceDepth;
    }
  }
}

}  // namespace
