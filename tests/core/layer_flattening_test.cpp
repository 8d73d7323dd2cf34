// The frame and watermark steps work on 24 bits. A page with transparency must reach them
// composited on white, never with the colour an icon happens to store under its transparent
// pixels; a page without transparency must come out exactly as a plain conversion gives it.
#include "core/app_settings.h"
#include "core/drawn_layer.h"
#include "core/frame_step.h"
#include "core/image_steps.h"
#include "core/watermark_step.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

namespace {

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "(" << c.r << "," << c.g << "," << c.b << ")";
}

// y counts from the top; FreeImage keeps rows bottom-up.
Rgb PixelAt(FIBITMAP* dib, int x, int y) {
  RGBQUAD q{};
  FreeImage_GetPixelColor(dib, x, FreeImage_GetHeight(dib) - 1 - y, &q);
  return {q.rgbRed, q.rgbGreen, q.rgbBlue};
}

constexpr int kSize = 24;

// An icon page as icons store them: opaque blue-grey inside, fully transparent black corners
// (4 x 4), and one half-transparent red pixel at (5, 5).
Bitmap IconPage32() {
  Bitmap dib(FreeImage_Allocate(kSize, kSize, 32));
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const bool corner = (x < 4 || x >= kSize - 4) && (y < 4 || y >= kSize - 4);
      RGBQUAD q = corner ? RGBQUAD{0, 0, 0, 0} : RGBQUAD{0x99, 0x66, 0x33, 255};
      if (x == 5 && y == 5) q = RGBQUAD{0, 0, 255, 128};
      FreeImage_SetPixelColor(dib.get(), x, kSize - 1 - y, &q);
    }
  }
  return dib;
}

// A paletted page whose index 0 (black) is transparent, in the four corners.
Bitmap IconPage8() {
  Bitmap dib(FreeImage_Allocate(kSize, kSize, 8));
  RGBQUAD* palette = FreeImage_GetPalette(dib.get());
  palette[0] = RGBQUAD{0, 0, 0, 0};
  palette[1] = RGBQUAD{0x99, 0x66, 0x33, 0};
  BYTE table[2] = {0, 255};
  FreeImage_SetTransparencyTable(dib.get(), table, 2);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const bool corner = (x < 4 || x >= kSize - 4) && (y < 4 || y >= kSize - 4);
      BYTE index = corner ? 0 : 1;
      FreeImage_SetPixelIndex(dib.get(), x, kSize - 1 - y, &index);
    }
  }
  return dib;
}

// A pattern that tells every pixel apart, at 24 or 32 bits with full alpha.
Bitmap OpaquePage(int bpp) {
  Bitmap dib(FreeImage_Allocate(kSize, kSize, bpp));
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      RGBQUAD q = {static_cast<BYTE>(x * 9), static_cast<BYTE>(y * 7), static_cast<BYTE>(x + y), 255};
      FreeImage_SetPixelColor(dib.get(), x, y, &q);
    }
  }
  return dib;
}

bool SameRows(FIBITMAP* a, FIBITMAP* b) {
  if (FreeImage_GetWidth(a) != FreeImage_GetWidth(b) || FreeImage_GetHeight(a) != FreeImage_GetHeight(b) ||
      FreeImage_GetBPP(a) != FreeImage_GetBPP(b)) {
    return false;
  }
  const unsigned rowBytes = FreeImage_GetLine(a);
  for (unsigned y = 0; y < FreeImage_GetHeight(a); ++y) {
    if (std::memcmp(FreeImage_GetScanLine(a, y), FreeImage_GetScanLine(b, y), rowBytes) != 0) return false;
  }
  return true;
}

class LayerFlatteningTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = gSettings;
    gSettings.doFrame = 0;
    gSettings.doWatermark = 0;
  }
  void TearDown() override {
    ReleaseWatermarkFont();
    gSettings = saved_;
  }

 public:
  // A frame whose bands are all 0 wide: the frame step then only prepares the page.
  static Bitmap ZeroFrame(Bitmap page) {
    gSettings.doFrame = 1;
    gSettings.solidLeft = gSettings.solidRight = gSettings.solidTop = gSettings.solidBottom = 0;
    return ApplyFrame(std::move(page), kSize, kSize);
  }
  // A small text in the bottom-right corner, away from the top-left corner checked.
  static Bitmap TextWatermark(Bitmap page) {
    gSettings.doWatermark = 1;
    gSettings.wmText = "x";
    gSettings.wmFont = "Arial";
    gSettings.wmFontSize = 6;
    gSettings.wmFontStyle = 0;
    gSettings.wmFontEffect = 0;
    gSettings.wmFontColor = "000000";
    gSettings.wmBackColor = "FF0000";
    gSettings.wmTextOpacity = 255;
    gSettings.wmBackOpacity = 255;
    gSettings.wmTextAntialiasing = 1;
    gSettings.wmTextPadding = 0;
    gSettings.wmTextBoundary = 0;
    gSettings.wmTextPosition = 8;
    gSettings.wmTextXOffset = gSettings.wmTextYOffset = gSettings.wmTextRotation = 0;
    EXPECT_TRUE(LoadWatermarkFont());
    return ApplyWatermark(std::move(page), kSize, kSize);
  }
  // A frame with a real band on the right, then the watermark over it.
  static Bitmap FrameThenWatermark(Bitmap page) {
    gSettings.doFrame = 1;
    gSettings.solidLeft = gSettings.solidTop = gSettings.solidBottom = 0;
    gSettings.solidRight = 3;
    gSettings.solidRightColor = "00FF00";
    gSettings.solidOpacity = 255;
    return TextWatermark(ApplyFrame(std::move(page), kSize, kSize));
  }

 protected:
  AppSettings saved_;
};

struct Step {
  const char* name;
  std::function<Bitmap(Bitmap)> apply;
};

const Step kSteps[] = {
    {"zero-width frame", [](Bitmap page) { return LayerFlatteningTest::ZeroFrame(std::move(page)); }},
    {"text watermark", [](Bitmap page) { return LayerFlatteningTest::TextWatermark(std::move(page)); }},
    {"frame and watermark",
     [](Bitmap page) { return LayerFlatteningTest::FrameThenWatermark(std::move(page)); }},
};

TEST_F(LayerFlatteningTest, TransparentPixelsComeOutWhite) {
  const Rgb white{255, 255, 255}, inside{0x33, 0x66, 0x99};
  for (const Step& step : kSteps) {
    Bitmap out = step.apply(IconPage32());
    ASSERT_TRUE(out) << step.name;
    EXPECT_EQ(FreeImage_GetBPP(out.get()), 24u) << step.name;
    EXPECT_EQ(PixelAt(out.get(), 0, 0), white) << step.name;
    EXPECT_EQ(PixelAt(out.get(), 3, 3), white) << step.name;
    EXPECT_EQ(PixelAt(out.get(), 0, kSize - 1), white) << step.name;
    EXPECT_EQ(PixelAt(out.get(), 10, 10), inside) << step.name;
    // Half-transparent red over white is pink, not half-dark red.
    const Rgb half = PixelAt(out.get(), 5, 5);
    EXPECT_NEAR(half.r, 255, 1) << step.name;
    EXPECT_NEAR(half.g, 127, 1) << step.name;
    EXPECT_NEAR(half.b, 127, 1) << step.name;

    Bitmap paletted = step.apply(IconPage8());
    ASSERT_TRUE(paletted) << step.name;
    EXPECT_EQ(FreeImage_GetBPP(paletted.get()), 24u) << step.name;
    EXPECT_EQ(PixelAt(paletted.get(), 0, 0), white) << step.name;
    EXPECT_EQ(PixelAt(paletted.get(), 10, 10), inside) << step.name;
  }
}

// Greyscale, threshold and dither give pages without alpha: transparent pixels must come out
// white there too, and the inside keeps its own tone.
TEST_F(LayerFlatteningTest, GreyscaleThresholdAndDitherShowTransparentPixelsWhite) {
  gSettings.doImageGreyscale = gSettings.doImageThreshold = gSettings.doImageDither = 0;
  gSettings.imageThreshold = 128;
  gSettings.imageDitherAlgorithm = 1;  // ordered: white stays white whatever its neighbours
  const Rgb white{255, 255, 255};
  const struct {
    const char* name;
    uint8_t AppSettings::*flag;
    Bitmap (*apply)(Bitmap);
  } steps[] = {
      {"greyscale", &AppSettings::doImageGreyscale, &ApplyGreyscale},
      {"threshold", &AppSettings::doImageThreshold, &ApplyThreshold},
      {"dither", &AppSettings::doImageDither, &ApplyDither},
  };
  for (const auto& step : steps) {
    gSettings.*step.flag = 1;
    for (Bitmap (*page)() : {&IconPage32, &IconPage8}) {
      // Grey and 1-bit results are read through 24 bits: pixel colours are not kept per index.
      Bitmap out = ConvertTo24Bits(step.apply(page()));
      ASSERT_TRUE(out) << step.name;
      for (int c : {0, 3, kSize - 1}) {
        EXPECT_EQ(PixelAt(out.get(), c, c), white) << step.name << " at " << c;
        EXPECT_EQ(PixelAt(out.get(), kSize - 1 - c, c), white) << step.name << " at " << c;
      }
      EXPECT_NE(PixelAt(out.get(), 10, 10), white) << step.name;
    }
    gSettings.*step.flag = 0;
  }
}

TEST_F(LayerFlatteningTest, PagesWithoutTransparencyAreConvertedAsBefore) {
  for (int bpp : {24, 32}) {
    Bitmap reference = ConvertTo24Bits(OpaquePage(bpp));
    Bitmap out = ZeroFrame(OpaquePage(bpp));
    ASSERT_TRUE(out) << bpp;
    EXPECT_TRUE(SameRows(out.get(), reference.get())) << bpp;
    EXPECT_TRUE(SameRows(FlattenTo24Bits(OpaquePage(bpp)).get(), reference.get())) << bpp;
  }
  // Without a frame or a watermark the page keeps its alpha.
  gSettings.doFrame = 0;
  Bitmap page = IconPage32();
  FIBITMAP* before = page.get();
  Bitmap out = ApplyWatermark(ApplyFrame(std::move(page), kSize, kSize), kSize, kSize);
  EXPECT_EQ(out.get(), before);
  EXPECT_EQ(FreeImage_GetBPP(out.get()), 32u);
}

}  // namespace
