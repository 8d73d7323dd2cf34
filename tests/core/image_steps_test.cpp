#include "core/app_settings.h"
#include "core/format_lists.h"
#include "core/image_steps.h"
#include "pipeline_images.h"

#include <gtest/gtest.h>

namespace {

using pipeline_test::MakeImage;
using pipeline_test::PixelAt;

class ImageStepsTest : public ::testing::Test {
 protected:
  // Tests leave switches and values behind in gSettings. Without fresh defaults,
  // ResizeIsOffByDefault and the steps-off checks would depend on which test ran before them.
  void SetUp() override {
    BuildExtensionLists();
    SetDefaultSettings(1);
  }
};

TEST(ResolveSizeValueTest, PixelsPassAndPercentRoundsHalfToEven) {
  struct Case {
    int32_t value;
    int unit;
    int32_t current;
    int32_t expected;
  };
  // Percentages refer to the third field. Ties go to the even neighbour: 25 % of 50 is 12.5 and
  // gives 12, 75 % of 50 is 37.5 and gives 38, and 10 % of 5 is 0.5 and gives 0. A unit other than
  // 0 or 1 resolves to 0.
  const Case cases[] = {
      {64, 0, 10, 64},   {50, 1, 48, 24}, {25, 1, 50, 12}, {75, 1, 50, 38},
      {150, 1, 33, 50},  {10, 1, 5, 0},   {0, 1, 50, 0},   {40, 2, 100, 0},
      {40, -1, 100, 0},  {100, 1, 7, 7},
      // Percentages beyond any image size resolve to no size at all.
      {INT32_MAX, 1, 1024, 0}, {INT32_MIN, 1, 1024, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ResolveSizeValue(c.value, c.unit, c.current), c.expected)
        << c.value << " unit " << c.unit << " of " << c.current;
  }
}

TEST_F(ImageStepsTest, ResizeFollowsTargetsAspectRatioAndLargeImagesRule) {
  struct Case {
    int width, height;                 // image
    int32_t tw, twUnit, th, thUnit;    // settings
    int keep, type;
    int expectedWidth, expectedHeight;
  };
  // With keep set, one side drives and the other follows from the image's ratio: 200x150 at width
  // 100 gives 100 / (200 / 150) = 75. Without it both targets apply independently, so 128x32 may
  // be distorted to 64x64. Type 1 skips an image only if it is smaller than the target in both
  // directions.
  const Case cases[] = {
      {200, 150, 100, 0, 40, 0, 1, 0, 100, 75},   // landscape: width drives, height ignored
      {150, 200, 40, 0, 100, 0, 1, 0, 75, 100},   // portrait: height drives
      {64, 64, 32, 0, 10, 0, 1, 0, 32, 32},       // square counts as landscape
      {30, 40, 20, 0, 10, 0, 0, 0, 20, 10},       // no aspect ratio
      {48, 48, 50, 1, 25, 1, 0, 0, 24, 12},       // percent units
      {32, 32, 64, 0, 64, 0, 0, 1, 32, 32},       // large images only: smaller both ways
      {128, 32, 64, 0, 64, 0, 0, 1, 64, 64},      // large in one direction is resized
      {40, 30, 0, 0, 20, 0, 0, 0, 40, 30},        // zero width disables
      {40, 30, 20, 0, 0, 1, 0, 0, 40, 30},        // zero percent height disables
      {40, 30, 40, 0, 30, 0, 0, 0, 40, 30},       // same size
      {3, 2, 1, 0, 1, 0, 1, 0, 1, 1},             // 1 / 1.5 = 0.667 rounds to 1
  };
  for (const Case& c : cases) {
    gSettings.doImageResize = 1;
    gSettings.imageWidth = c.tw;
    gSettings.imageWidthUnit = static_cast<int8_t>(c.twUnit);
    gSettings.imageHeight = c.th;
    gSettings.imageHeightUnit = static_cast<int8_t>(c.thUnit);
    gSettings.keepAspectRatio = static_cast<uint8_t>(c.keep);
    gSettings.imageResizeType = static_cast<int8_t>(c.type);
    Bitmap image = MakeImage(c.width, c.height, 24);
    // The address must be taken before the move below, since image no longer owns the bitmap
    // afterwards.
    FIBITMAP* before = image.get();
    Bitmap out = ResizeImageToSettings(std::move(image), c.width, c.height);
    ASSERT_TRUE(out) << c.width << "x" << c.height;
    EXPECT_EQ(static_cast<int>(FreeImage_GetWidth(out.get())), c.expectedWidth)
        << c.width << "x" << c.height << " -> " << c.tw << "x" << c.th;
    EXPECT_EQ(static_cast<int>(FreeImage_GetHeight(out.get())), c.expectedHeight)
        << c.width << "x" << c.height << " -> " << c.tw << "x" << c.th;
    if (c.expectedWidth == c.width && c.expectedHeight == c.height) {
      EXPECT_EQ(out.get(), before) << "an unchanged size must keep the same image";
    }
  }
}

// A side that is computed as 0 gives an empty Bitmap, so callers must check the result. This
// differs from a target of 0 in the settings, which turns the resize off and returns the image as
// it was.
TEST_F(ImageStepsTest, ResizeToZeroGivesNoImage) {
  gSettings.doImageResize = 1;
  gSettings.keepAspectRatio = 1;
  gSettings.imageWidth = 1;
  gSettings.imageHeight = 1;
  // 1 / 4 = 0.25 rounds to a height of 0.
  EXPECT_FALSE(ResizeImageToSettings(MakeImage(40, 10, 24), 40, 10));
}

TEST_F(ImageStepsTest, ResizeIsOffByDefault) {
  // Target sizes alone must not start a resize; doImageResize is left at its default here.
  gSettings.imageWidth = 10;
  gSettings.imageHeight = 10;
  Bitmap out = ResizeImageToSettings(MakeImage(40, 30, 24), 40, 30);
  EXPECT_EQ(FreeImage_GetWidth(out.get()), 40u);
}

TEST_F(ImageStepsTest, FilterAndDitherConstants) {
  // The array index is the value of imageResizeAlgorithm, so the order of the entries is the
  // mapping under test.
  const int filters[] = {FILTER_BOX, FILTER_BILINEAR, FILTER_BSPLINE, FILTER_BICUBIC,
                         FILTER_CATMULLROM, FILTER_LANCZOS3};
  for (int i = 0; i < 6; ++i) {
    gSettings.imageResizeAlgorithm = static_cast<int8_t>(i);
    EXPECT_EQ(GetResizeFilter(), filters[i]) << i;
  }
  // The settings number cannot be passed straight to FreeImage: bilinear is 1 in the settings but
  // 2 in the library.
  EXPECT_EQ(FILTER_BILINEAR, 2);
  gSettings.imageResizeAlgorithm = 6;
  EXPECT_EQ(GetResizeFilter(), FILTER_BICUBIC);
  gSettings.imageResizeAlgorithm = -1;
  EXPECT_EQ(GetResizeFilter(), FILTER_BICUBIC);

  // The dither numbers differ from the library's as well: 3 selects FreeImage's 6, and 4 to 6 each
  // move down by one to 3 to 5.
  const int dithers[] = {0, 1, 2, 6, 3, 4, 5};
  for (int i = 0; i < 7; ++i) {
    gSettings.imageDitherAlgorithm = static_cast<int8_t>(i);
    EXPECT_EQ(GetDitherAlgorithm(), dithers[i]) << i;
  }
  EXPECT_EQ(FID_BAYER16x16, 6);
  gSettings.imageDitherAlgorithm = 7;
  EXPECT_EQ(GetDitherAlgorithm(), FID_FS);
}

TEST_F(ImageStepsTest, RotationOutsideOneTo359LeavesImageUntouched) {
  gSettings.doImageRotation = 1;
  for (int angle : {0, 360, -90}) {
    gSettings.imageRotation = angle;
    // The depth of 8 would reveal a needless conversion, because a rotation that is carried out
    // turns 8 bits into 24. The angle must therefore be tested before the image is converted.
    Bitmap image = MakeImage(10, 5, 8);
    FIBITMAP* before = image.get();
    Bitmap out = RotateImageToSettings(std::move(image));
    EXPECT_EQ(out.get(), before) << angle;
    EXPECT_EQ(FreeImage_GetBPP(out.get()), 8u) << angle;
  }
}

TEST_F(ImageStepsTest, SimpleRotationEnlargesAndAdvancedKeepsSize) {
  struct Case {
    int type, bpp;
    unsigned width, height, depth;
  };
  // Type 0 grows the canvas to hold the turned image, so 100x50 at 90 degrees becomes 50x100,
  // while types 1 and 2 keep 100x50. Sources of 24 and 32 bits keep their depth; the 4, 8 and 16
  // bit ones come out at 24.
  const Case cases[] = {
      {0, 24, 50, 100, 24}, {0, 32, 50, 100, 32}, {0, 8, 50, 100, 24}, {0, 16, 50, 100, 24},
      {1, 24, 100, 50, 24}, {1, 32, 100, 50, 32}, {1, 4, 100, 50, 24}, {2, 8, 100, 50, 24},
  };
  gSettings.doImageRotation = 1;
  gSettings.imageRotation = 90;
  for (const Case& c : cases) {
    gSettings.imageRotationType = static_cast<int8_t>(c.type);
    Bitmap out = RotateImageToSettings(MakeImage(100, 50, c.bpp));
    ASSERT_TRUE(out) << c.type << " " << c.bpp;
    EXPECT_EQ(FreeImage_GetWidth(out.get()), c.width) << c.type << " " << c.bpp;
    EXPECT_EQ(FreeImage_GetHeight(out.get()), c.height) << c.type << " " << c.bpp;
    EXPECT_EQ(FreeImage_GetBPP(out.get()), c.depth) << c.type << " " << c.bpp;
  }
}

TEST_F(ImageStepsTest, SimpleRotationFillsCornersWithBackColor) {
  gSettings.doImageRotation = 1;
  gSettings.imageRotation = 45;
  gSettings.imageRotationType = 0;
  // Read as red, green, blue. Three different channel values make a swapped order show up in the
  // corner pixel.
  gSettings.imageRotationBackColor = "FF8000";
  Bitmap out = RotateImageToSettings(MakeImage(40, 40, 24, 0x0000FF));
  ASSERT_TRUE(out);
  // A square of 40 turned by 45 degrees needs about 40 * 1.414 = 57 pixels each way, which leaves
  // corners that the source does not cover.
  EXPECT_GT(FreeImage_GetWidth(out.get()), 40u);
  const RGBQUAD corner = PixelAt(out.get(), 0, 0);
  EXPECT_EQ(corner.rgbRed, 0xFF);
  EXPECT_EQ(corner.rgbGreen, 0x80);
  EXPECT_EQ(corner.rgbBlue, 0x00);
  // Source and result are square, so half the width serves as both coordinates of the centre.
  const unsigned mid = FreeImage_GetWidth(out.get()) / 2;
  EXPECT_EQ(PixelAt(out.get(), mid, mid).rgbBlue, 0xFF);
}

TEST_F(ImageStepsTest, FlipsFollowEachSwitch) {
  Bitmap image = MakeImage(4, 2, 24, 0x000000);
  RGBQUAD red{};
  red.rgbRed = 255;
  FreeImage_SetPixelColor(image.get(), 0, 0, &red);
  gSettings.doImageFlipHorizontal = 1;
  image = ApplyFlip(std::move(image));
  ASSERT_TRUE(image);
  EXPECT_EQ(PixelAt(image.get(), 3, 0).rgbRed, 255);
  gSettings.doImageFlipHorizontal = 0;
  gSettings.doImageFlipVertical = 1;
  image = ApplyFlip(std::move(image));
  ASSERT_TRUE(image);
  EXPECT_EQ(PixelAt(image.get(), 3, 1).rgbRed, 255);
  EXPECT_EQ(PixelAt(image.get(), 3, 0).rgbRed, 0);
  EXPECT_FALSE(ApplyFlip(Bitmap()));
}

TEST_F(ImageStepsTest, ColorCorrectionConvertsLowDepthsAndAdjusts) {
  gSettings.doImageColorCorrection = 1;
  gSettings.imageInvert = 1;
  Bitmap out = AdjustImageColors(MakeImage(8, 8, 1));
  ASSERT_TRUE(out);
  EXPECT_EQ(FreeImage_GetBPP(out.get()), 24u);

  // At 24 bits no conversion is needed: the pixels are changed in place and the pointer stays the
  // same. Inverting takes each channel from 255, so red 0x10 becomes 239.
  Bitmap colour = MakeImage(8, 8, 24, 0x102030);
  FIBITMAP* before = colour.get();
  out = AdjustImageColors(std::move(colour));
  EXPECT_EQ(out.get(), before);
  const RGBQUAD c = PixelAt(out.get(), 2, 2);
  EXPECT_EQ(c.rgbRed, 255 - 0x10);
  EXPECT_EQ(c.rgbGreen, 255 - 0x20);
  EXPECT_EQ(c.rgbBlue, 255 - 0x30);
}

TEST_F(ImageStepsTest, GreyscaleThresholdAndDitherDepths) {
  struct Case {
    int step;  // 0 greyscale, 1 threshold, 2 dither
    int bpp;
    unsigned expected;
  };
  const Case cases[] = {
      {0, 24, 8}, {0, 32, 8}, {0, 8, 8},  {1, 24, 1}, {1, 1, 1},
      {1, 8, 1},  {2, 24, 1}, {2, 1, 1},  {2, 4, 1},
  };
  // All three switches can be on together because the loop calls one step function per image.
  gSettings.doImageGreyscale = 1;
  gSettings.doImageThreshold = 1;
  gSettings.imageThreshold = 128;
  gSettings.doImageDither = 1;
  // Dither has to end at 1 bit with each of the seven algorithms, also when the source already has
  // 1 bit.
  for (int algorithm = 0; algorithm < 7; ++algorithm) {
    gSettings.imageDitherAlgorithm = static_cast<int8_t>(algorithm);
    for (const Case& c : cases) {
      Bitmap image = MakeImage(16, 16, c.bpp);
      Bitmap out = c.step == 0   ? ApplyGreyscale(std::move(image))
                   : c.step == 1 ? ApplyThreshold(std::move(image))
                                 : ApplyDither(std::move(image));
      ASSERT_TRUE(out) << c.step << " " << c.bpp << " algorithm " << algorithm;
      EXPECT_EQ(FreeImage_GetBPP(out.get()), c.expected) << c.step << " " << c.bpp;
    }
  }
}

TEST_F(ImageStepsTest, ThresholdSplitsAtTheLevel) {
  gSettings.doImageThreshold = 1;
  gSettings.imageThreshold = 128;
  Bitmap image = MakeImage(2, 1, 24, 0x000000);
  RGBQUAD light{};
  // Equal channels keep the grey at 200 whatever weights the greyscale conversion uses, so it lies
  // clearly above the level of 128.
  light.rgbRed = light.rgbGreen = light.rgbBlue = 200;
  FreeImage_SetPixelColor(image.get(), 1, 0, &light);
  Bitmap out = ApplyThreshold(std::move(image));
  // A 1-bit image cannot hold index 9, so a failed read leaves a value that the checks below
  // reject.
  BYTE dark = 9;
  BYTE bright = 9;
  FreeImage_GetPixelIndex(out.get(), 0, 0, &dark);
  FreeImage_GetPixelIndex(out.get(), 1, 0, &bright);
  EXPECT_EQ(dark, 0);
  EXPECT_EQ(bright, 1);
}

TEST_F(ImageStepsTest, StepsOffReturnTheSameImageAndNoImagePassesThrough) {
  Bitmap image = MakeImage(8, 8, 24);
  FIBITMAP* before = image.get();
  image = RotateImageToSettings(std::move(image));
  image = ResizeImageToSettings(std::move(image), 8, 8);
  image = AdjustImageColors(std::move(image));
  image = ApplyGreyscale(std::move(image));
  image = ApplyThreshold(std::move(image));
  image = ApplyDither(std::move(image));
  EXPECT_EQ(image.get(), before);

  // The switches are on and the angle and sizes would change a real image, so the empty results
  // below come from the missing bitmap and not from a step that had nothing to do.
  gSettings.doImageRotation = gSettings.doImageResize = gSettings.doImageColorCorrection = 1;
  gSettings.doImageGreyscale = gSettings.doImageThreshold = gSettings.doImageDither = 1;
  gSettings.imageRotation = 30;
  gSettings.imageWidth = gSettings.imageHeight = 5;
  EXPECT_FALSE(RotateImageToSettings(Bitmap()));
  EXPECT_FALSE(ResizeImageToSettings(Bitmap(), 8, 8));
  EXPECT_FALSE(AdjustImageColors(Bitmap()));
  EXPECT_FALSE(ApplyGreyscale(Bitmap()));
  EXPECT_FALSE(ApplyThreshold(Bitmap()));
  EXPECT_FALSE(ApplyDither(Bitmap()));
}

}  // namespace
