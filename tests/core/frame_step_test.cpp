/*
 * Runs ApplyFrame on small FreeImage bitmaps built in memory and checks the result pixel by pixel.
 * The fixture puts a known frame setup into the global gSettings before a test and puts the old
 * values back afterwards; a test changes single settings before it calls ApplyFrame. Pictures go
 * in by move, so a test that needs the original colours builds the same picture again as a
 * reference.
 */
#include "core/app_settings.h"
#include "core/frame_step.h"
#include "platform/fonts.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

struct Rgb {
  int r, g, b;
};

// y counts from the top, as on screen; FreeImage keeps rows bottom-up.
Rgb PixelAt(FIBITMAP* dib, int x, int y) {
  RGBQUAD q;
  // Row 0 of FreeImage is the bottom one, so y = 5 in an image 80 high reads row 74.
  FreeImage_GetPixelColor(dib, x, FreeImage_GetHeight(dib) - 1 - y, &q);
  return {q.rgbRed, q.rgbGreen, q.rgbBlue};
}

// A pattern that tells every pixel apart, so "untouched" means untouched.
Bitmap PatternImage(int w, int h, int bpp) {
  Bitmap dib(FreeImage_Allocate(w, h, bpp));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // RGBQUAD starts with blue, so blue is x * 2, green y * 3 and red x + y. At 100 x 80 the
      // largest values are 198, 237 and 178, so nothing wraps in a byte; a much larger picture
      // would repeat colours.
      RGBQUAD q = {static_cast<BYTE>(x * 2), static_cast<BYTE>(y * 3), static_cast<BYTE>(x + y), 255};
      FreeImage_SetPixelColor(dib.get(), x, h - 1 - y, &q);
    }
  return dib;
}

Bitmap SolidImage(int w, int h, BYTE r, BYTE g, BYTE b) {
  Bitmap dib(FreeImage_Allocate(w, h, 24));
  // The initializer follows the field order of RGBQUAD, blue first, hence the swapped arguments.
  RGBQUAD q = {b, g, r, 0};
  FreeImage_FillBackground(dib.get(), &q, 0);
  return dib;
}

class FrameStepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The settings are global, so the copy must be taken before the first change for TearDown to
    // restore the right values.
    saved_ = gSettings;
    gSettings.doFrame = 1;
    gSettings.solidLeft = gSettings.solidRight = gSettings.solidTop = gSettings.solidBottom = 10;
    // Each side has its own colour, so a pixel tells which band painted it: red left, green right,
    // blue top, yellow bottom.
    gSettings.solidLeftColor = "FF0000";
    gSettings.solidRightColor = "00FF00";
    gSettings.solidTopColor = "0000FF";
    gSettings.solidBottomColor = "FFFF00";
    gSettings.solidOpacity = 255;
  }
  void TearDown() override { gSettings = saved_; }
  AppSettings saved_;
};

TEST_F(FrameStepTest, TypeZeroLeavesTheImageAlone) {
  gSettings.doFrame = 0;
  Bitmap image = PatternImage(8, 8, 32);
  FIBITMAP* before = image.get();
  Bitmap out = ApplyFrame(std::move(image), 8, 8);
  // The same pointer coming back proves that the bitmap was passed through and not copied or
  // converted.
  EXPECT_EQ(out.get(), before);
  EXPECT_EQ(FreeImage_GetBPP(out.get()), 32u);
}

TEST_F(FrameStepTest, ZeroWidthsOnlyConvertTo24Bits) {
  gSettings.solidLeft = gSettings.solidRight = gSettings.solidTop = gSettings.solidBottom = 0;
  Bitmap out = ApplyFrame(PatternImage(12, 9, 32), 12, 9);
  ASSERT_TRUE(out);
  EXPECT_EQ(FreeImage_GetBPP(out.get()), 24u);
  // The pattern gives the same colours at 24 and 32 bits, so this stands for the input without its
  // alpha.
  Bitmap reference = PatternImage(12, 9, 24);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 12; ++x) {
      Rgb a = PixelAt(out.get(), x, y), b = PixelAt(reference.get(), x, y);
      ASSERT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b) << x << "," << y;
    }
}

TEST_F(FrameStepTest, FourMitredBandsLeaveTheInsideUntouched) {
  Bitmap out = ApplyFrame(PatternImage(100, 80, 24), 100, 80);
  ASSERT_TRUE(out);
  EXPECT_EQ(FreeImage_GetBPP(out.get()), 24u);
  EXPECT_EQ(FreeImage_GetWidth(out.get()), 100u);
  EXPECT_EQ(FreeImage_GetHeight(out.get()), 80u);
  FIBITMAP* dib = out.get();

  for (int y = 0; y < 10; ++y)
    for (int x = 10; x < 90; ++x) {
      Rgb p = PixelAt(dib, x, y);
      ASSERT_TRUE(p.r == 0 && p.g == 0 && p.b == 255) << "top band at " << x << "," << y;
    }
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      Rgb p = PixelAt(dib, x, y);
      if (x > y) {
        EXPECT_TRUE(p.r == 0 && p.b == 255) << "above the diagonal at " << x << "," << y;
      } else if (y > x) {
        EXPECT_TRUE(p.r == 255 && p.b == 0) << "below the diagonal at " << x << "," << y;
      } else {
        // Both bands share the pixels where x equals y, so each colour only has to be clearly
        // present; the exact mix is left open.
        EXPECT_TRUE(p.r > 60 && p.b > 60) << "on the seam at " << x << "," << y;
      }
      EXPECT_EQ(p.g, 0);
    }
  Rgb right = PixelAt(dib, 95, 40), bottom = PixelAt(dib, 50, 75), left = PixelAt(dib, 4, 40);
  EXPECT_TRUE(right.r == 0 && right.g == 255 && right.b == 0);
  EXPECT_TRUE(bottom.r == 255 && bottom.g == 255 && bottom.b == 0);
  EXPECT_TRUE(left.r == 255 && left.g == 0 && left.b == 0);

  Bitmap reference = PatternImage(100, 80, 24);
  for (int y = 10; y < 70; ++y)
    for (int x = 10; x < 90; ++x) {
      Rgb a = PixelAt(dib, x, y), b = PixelAt(reference.get(), x, y);
      ASSERT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b) << "inside at " << x << "," << y;
    }
}

TEST_F(FrameStepTest, DrawingBandsDoesNotStartTheFontScan) {
  // ctest runs every test in a process of its own, where nothing has loaded a font before.
  bool before = FontLibrariesStarted();
  Bitmap out = ApplyFrame(PatternImage(30, 20, 24), 30, 20);
  ASSERT_TRUE(out);
  // Once something else in the process has started the libraries, the flag can't show what
  // ApplyFrame did, so the check is skipped.
  if (!before) {
    EXPECT_FALSE(FontLibrariesStarted());
  }
}

TEST_F(FrameStepTest, OpacityBlendsTheBandsHalfWay) {
  gSettings.solidOpacity = 128;
  Bitmap out = ApplyFrame(SolidImage(100, 80, 255, 255, 255), 100, 80);
  ASSERT_TRUE(out);
  Rgb top = PixelAt(out.get(), 50, 5);
  // Blue at 128 of 255 over white leaves 255 - 128 = 127 in red and green, while blue is 255 in
  // both colours and stays there.
  EXPECT_NEAR(top.r, 127, 2);
  EXPECT_NEAR(top.g, 127, 2);
  EXPECT_NEAR(top.b, 255, 1);  // FreeImage's compositing rounds down
  Rgb inside = PixelAt(out.get(), 50, 40);
  EXPECT_TRUE(inside.r == 255 && inside.g == 255 && inside.b == 255);
}

TEST_F(FrameStepTest, BandsWiderThanTheImageStillGiveTheImageBack) {
  gSettings.solidLeft = gSettings.solidRight = gSettings.solidTop = gSettings.solidBottom = 30;
  // Two bands of 30 exceed both the width of 20 and the height of 10, so no inside remains; only
  // depth and size are checked.
  Bitmap out = ApplyFrame(PatternImage(20, 10, 8), 20, 10);
  ASSERT_TRUE(out);
  EXPECT_EQ(FreeImage_GetBPP(out.get()), 24u);
  EXPECT_EQ(FreeImage_GetWidth(out.get()), 20u);
  EXPECT_EQ(FreeImage_GetHeight(out.get()), 10u);
}

}  // namespace
