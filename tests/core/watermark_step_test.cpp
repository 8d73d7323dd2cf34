#include "core/app_settings.h"
#include "core/conversion_job.h"
#include "core/watermark_step.h"
#include "platform/file_system.h"
#include "support/ico_writer.h"
#include "support/test_util.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace {

// Alpha is left out on purpose, so pixels of 24-bit and 32-bit images compare alike.
struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};

// y counts from the top; FreeImage keeps rows bottom-up.
Rgb PixelAt(FIBITMAP* dib, int x, int y) {
  // The coordinates must lie inside the image, since FreeImage leaves q unwritten otherwise.
  RGBQUAD q;
  FreeImage_GetPixelColor(dib, x, FreeImage_GetHeight(dib) - 1 - y, &q);
  return {q.rgbRed, q.rgbGreen, q.rgbBlue};
}

Bitmap WhiteImage(int w, int h, int bpp = 24) {
  Bitmap dib(FreeImage_Allocate(w, h, bpp));
  RGBQUAD white = {255, 255, 255, 255};
  FreeImage_FillBackground(dib.get(), &white, 0);
  return dib;
}

// A 32-bit layer whose top-left pixel is marked, to follow it through rotation and cutting.
Bitmap MarkedLayer(int w, int h) {
  Bitmap dib(FreeImage_Allocate(w, h, 32));
  // RGBQUAD is initialised in the order blue, green, red, alpha, so this is opaque red.
  RGBQUAD mark = {0, 0, 255, 255};
  FreeImage_SetPixelColor(dib.get(), 0, h - 1, &mark);
  return dib;
}

// The baseline is opaque black text on an opaque red box at the top left, with 5 pixels of
// padding, no offset, no rotation and no frame. Expected values in the tests build on these
// numbers, so a changed default here shifts many of them.
class WatermarkStepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = gSettings;
    savedJob_ = gJob;
    gSettings.doFrame = 0;
    gSettings.doWatermark = 1;
    gSettings.wmText = "Ag";
    gSettings.wmFont = "Arial";
    gSettings.wmFontSize = 14;
    gSettings.wmFontStyle = 0;
    gSettings.wmFontEffect = 0;
    gSettings.wmFontLeading = 0;
    gSettings.wmFontColor = "000000";
    gSettings.wmBackColor = "FF0000";
    gSettings.wmTextOpacity = 255;
    gSettings.wmBackOpacity = 255;
    gSettings.wmTextAntialiasing = 0;
    gSettings.wmTextAlignment = 0;
    gSettings.wmTextPadding = 5;
    gSettings.wmTextBoundary = 0;
    gSettings.wmTextPosition = 0;
    gSettings.wmTextXOffset = 0;
    gSettings.wmTextYOffset = 0;
    gSettings.wmTextRotation = 0;
    gSettings.wmImageGreyscale = 0;
    gSettings.wmImageOpacity = 255;
    gSettings.wmImageBoundary = 0;
    gSettings.wmImagePosition = 0;
    gSettings.wmImageXOffset = 0;
    gSettings.wmImageYOffset = 0;
    gSettings.wmImageRotation = 0;
  }
  void TearDown() override {
    // The font slot outlives the fixture object. Without the release, the next test would start
    // with a font loaded, and the case that relies on an empty slot would draw text.
    ReleaseWatermarkFont();
    gSettings = saved_;
    gJob = savedJob_;
  }

  // Loads the face from the current settings and leaves it in the slot, where ApplyWatermark finds
  // it. Family, size, style and effect must therefore be set before the call, and the reference is
  // not to be used after ReleaseWatermarkFont.
  const FontFace& Font() {
    EXPECT_TRUE(LoadWatermarkFont());
    return *GetFont(kWatermarkFontSlot);
  }

  AppSettings saved_;
  ConversionJob savedJob_;
};

TEST_F(WatermarkStepTest, FontFlagsOfStyleAndEffect) {
  // Styles 1 and 2 are separate bits, and style 3 sets both: 256 + 512 = 768. Values outside the
  // known range give no flags, negative ones included.
  const int styles[][2] = {{0, 0}, {1, 256}, {2, 512}, {3, 768}, {4, 0}, {-1, 0}};
  for (auto [style, flags] : styles) EXPECT_EQ(GetFontStyleFlags(style), flags) << style;
  const int effects[][2] = {{0, 0}, {1, 4}, {2, 8}, {3, 0}};
  for (auto [effect, flags] : effects) EXPECT_EQ(GetFontEffectFlags(effect), flags) << effect;
}

TEST_F(WatermarkStepTest, FontSlotLoadsTheFamilyOrItsClosestFace) {
  gSettings.wmFontStyle = 3;
  gSettings.wmFontEffect = 1;
  EXPECT_TRUE(LoadWatermarkFont());
  EXPECT_NE(GetFont(kWatermarkFontSlot), nullptr);
  ReleaseWatermarkFont();
  EXPECT_EQ(GetFont(kWatermarkFontSlot), nullptr);
  gSettings.wmFont = "No Such Family Anywhere";
  EXPECT_TRUE(LoadWatermarkFont());
  EXPECT_NE(GetFont(kWatermarkFontSlot), nullptr);
  gSettings.wmFont = "";
  EXPECT_FALSE(LoadWatermarkFont());
  EXPECT_EQ(GetFont(kWatermarkFontSlot), nullptr);
}

TEST_F(WatermarkStepTest, TextTokensAreReplacedFromTheSettingOnly) {
  // The name itself contains a token, which shows the order of the steps. "%FILENAME% (%Frame%)"
  // first becomes "Ship %frame% (%Frame%)", and because the setting holds the frame token too,
  // both are then replaced by 3. The extension comes from the target, hence bmp and not ico.
  gJob.currentFile = "/in/Ship %frame%.ico";
  gJob.frameNumber = 3;
  gJob.target.extension = "bmp";
  const char* cases[][2] = {
      {"50% off", "50% off"},
      {"%FILENAME% (%Frame%)", "Ship 3 (3)"},
      // A token only the name brings in stays; one the setting holds is replaced everywhere.
      {"%filename[u]% %ext%", "SHIP %FRAME% bmp"},
      {"no tokens %here%", "no tokens %here%"},
  };
  for (auto [text, expected] : cases) {
    gSettings.wmText = text;
    EXPECT_EQ(ExpandWatermarkText(), expected) << text;
  }
}

TEST_F(WatermarkStepTest, LineXByAlignment) {
  gSettings.wmTextPadding = 5;
  struct Case {
    int alignment, lineWidth, boxWidth, x;
  };
  // Left alignment starts at the padding and right alignment ends at it: 100 - 30 - 5 = 65.
  // Centring ignores the padding, (100 - 30) / 2 = 35, and an unknown alignment gives 0. A line
  // wider than its box starts left of it, at a negative x.
  const Case cases[] = {
      {0, 30, 100, 5},  {1, 30, 100, 35}, {1, 30, 101, 36},  // 35.5 rounds away from zero
      {1, 111, 100, -6},                                     // -5.5 as well
      {2, 30, 100, 65}, {3, 30, 100, 0},
  };
  for (const Case& c : cases) {
    gSettings.wmTextAlignment = static_cast<int8_t>(c.alignment);
    EXPECT_EQ(GetWatermarkLineX(c.lineWidth, c.boxWidth), c.x) << c.alignment << " " << c.boxWidth;
  }
}

TEST_F(WatermarkStepTest, BoxIsTheMeasuredTextPlusPadding) {
  const FontFace& font = Font();
  gSettings.wmText = "One line";
  WatermarkTextBox single = MeasureWatermarkText(font, ExpandWatermarkText());
  ASSERT_EQ(single.lines.size(), 1u);
  // The padding of 5 counts on both sides, which adds 10 to each dimension.
  EXPECT_EQ(single.width, RasterTextWidth(font, "One line") + 10);
  EXPECT_EQ(single.height, RasterTextHeight(font) + 10);
  // The step is the distance from one line to the next, so a single line has none.
  EXPECT_EQ(single.step, 0);

  gSettings.wmFontLeading = 3;
  WatermarkTextBox two = MeasureWatermarkText(font, "Line one%EOL%Line two, longer");
  ASSERT_EQ(two.lines.size(), 2u);
  EXPECT_EQ(two.lines[0], "Line one");
  EXPECT_EQ(two.lines[1], "Line two, longer");
  // Lines are at least 10 high, so the expected height has to apply the same minimum before the
  // leading is added.
  int lh = std::max(10, RasterTextHeight(font));
  EXPECT_EQ(two.step, lh + 3);
  // Two lines have one gap between them, so the leading of 3 counts once.
  EXPECT_EQ(two.height, 2 * lh + 3 + 10);
  EXPECT_EQ(two.width, RasterTextWidth(font, "Line two, longer") + 10);

  // Two separators with nothing around them still make three lines, and the token matches in any
  // case.
  WatermarkTextBox empties = MeasureWatermarkText(font, "%eol%%Eol%");
  EXPECT_EQ(empties.lines.size(), 3u);
  EXPECT_EQ(empties.width, 10 + 10);  // lines are at least 10 wide
}

TEST_F(WatermarkStepTest, AnchorsOffsetsAndTheFrameBoundary) {
  gSettings.wmTextXOffset = 10;
  gSettings.wmTextYOffset = 10;
  struct Case {
    int position, x, y;
  };
  // 200 x 100 image, 51 x 21 layer: the halves truncate.
  const Case cases[] = {{0, 10, 10}, {1, 74, 10}, {2, 139, 10}, {3, 10, 39}, {4, 74, 39},
                        {5, 139, 39}, {6, 10, 69}, {7, 74, 69}, {8, 139, 69}, {9, 0, 0}};
  for (const Case& c : cases) {
    gSettings.wmTextPosition = static_cast<int8_t>(c.position);
    int x = -1, y = -1;
    GetWatermarkPosition(&x, &y, 200, 100, 51, 21);
    EXPECT_EQ(x, c.x) << c.position;
    EXPECT_EQ(y, c.y) << c.position;
  }

  gSettings.wmTextPosition = 8;
  int x, y;
  GetWatermarkPosition(&x, &y, 200, 100, 50, 20);
  EXPECT_EQ(x, 140);
  EXPECT_EQ(y, 70);
  // The boundary moves the anchor in by the frame's width: 140 becomes 135 at the right edge, and
  // at the left the offset of 10 becomes 15. Both the boundary setting and a drawn frame are
  // needed for it.
  gSettings.solidLeft = gSettings.solidRight = gSettings.solidTop = gSettings.solidBottom = 5;
  gSettings.wmTextBoundary = 1;
  GetWatermarkPosition(&x, &y, 200, 100, 50, 20);  // no frame drawn: the boundary has no effect
  EXPECT_EQ(x, 140);
  gSettings.doFrame = 1;
  GetWatermarkPosition(&x, &y, 200, 100, 50, 20);
  EXPECT_EQ(x, 135);
  EXPECT_EQ(y, 65);
  gSettings.wmTextPosition = 0;
  GetWatermarkPosition(&x, &y, 200, 100, 50, 20);
  EXPECT_EQ(x, 15);
  EXPECT_EQ(y, 15);

  // The picture kind reads its own settings.
  gSettings.doWatermark = 2;
  // The text offsets of 10 are still set, but the picture's own are 0, so the plain middle
  // results: (200 - 50) / 2 = 75 and (100 - 20) / 2 = 40.
  gSettings.wmImagePosition = 4;
  GetWatermarkPosition(&x, &y, 200, 100, 50, 20);
  EXPECT_EQ(x, 75);
  EXPECT_EQ(y, 40);
}

TEST_F(WatermarkStepTest, ClippingKeepsTheTopLeftPartThatFits) {
  gSettings.wmTextXOffset = 10;
  Bitmap cut = ClipWatermark(MarkedLayer(300, 40), 200, 100, 300, 40);
  ASSERT_TRUE(cut);
  // An offset of 10 leaves 200 - 10 = 190 columns, while the 40 rows fit as they are. The red mark
  // at the top left shows that the cut took the right and not the left part.
  EXPECT_EQ(FreeImage_GetWidth(cut.get()), 190u);
  EXPECT_EQ(FreeImage_GetHeight(cut.get()), 40u);
  EXPECT_EQ(PixelAt(cut.get(), 0, 0), (Rgb{255, 0, 0}));

  Bitmap fits = MarkedLayer(50, 20);
  FIBITMAP* before = fits.get();
  // A layer that fits comes back as the same bitmap, without a copy.
  EXPECT_EQ(ClipWatermark(std::move(fits), 200, 100, 50, 20).get(), before);

  gSettings.doFrame = 1;
  gSettings.wmTextBoundary = 1;
  gSettings.solidLeft = gSettings.solidRight = gSettings.solidTop = gSettings.solidBottom = 20;
  // Boundaries on both sides count along with the offset: 200 - 10 - 20 - 20 = 150 columns and 100
  // - 50 - 20 - 20 = 10 rows.
  gSettings.wmTextYOffset = 50;
  cut = ClipWatermark(MarkedLayer(300, 40), 200, 100, 300, 40);
  ASSERT_TRUE(cut);
  EXPECT_EQ(FreeImage_GetWidth(cut.get()), 150u);
  EXPECT_EQ(FreeImage_GetHeight(cut.get()), 10u);

  // Here 100 - 60 - 40 leaves 0 rows, and an empty Bitmap stands for nothing to draw.
  gSettings.wmTextYOffset = 60;  // nothing left below the offset
  EXPECT_FALSE(ClipWatermark(MarkedLayer(30, 40), 200, 100, 30, 40));

  // Offsets at the ends of their range leave no room rather than wrapping around.
  gSettings.wmTextYOffset = 0;
  gSettings.wmTextXOffset = std::numeric_limits<int32_t>::max();
  EXPECT_FALSE(ClipWatermark(MarkedLayer(30, 40), 200, 100, 30, 40));
  // At the right edge the offset is subtracted, so the exact result is 200 - 30 - 20 + 2147483648
  // = 2147483798, just beyond what an int32_t holds. The position must stay to the right of the
  // image instead of turning negative.
  gSettings.wmTextXOffset = std::numeric_limits<int32_t>::min();
  gSettings.wmTextPosition = 2;
  int x = 0, y = 0;
  GetWatermarkPosition(&x, &y, 200, 100, 30, 40);
  EXPECT_GT(x, 200);
}

TEST_F(WatermarkStepTest, RotationTurnsCounterClockwise) {
  gSettings.wmTextRotation = 90;
  Bitmap turned = RotateWatermark(MarkedLayer(30, 10));
  ASSERT_TRUE(turned);
  EXPECT_EQ(FreeImage_GetWidth(turned.get()), 10u);
  EXPECT_EQ(FreeImage_GetHeight(turned.get()), 30u);
  EXPECT_EQ(PixelAt(turned.get(), 0, 29), (Rgb{255, 0, 0}));  // top-left went to bottom-left
  // These angles turn nothing, and the bitmap that was passed in comes back itself, not a copy.
  for (int angle : {0, 360, -90}) {
    gSettings.wmTextRotation = angle;
    Bitmap same = MarkedLayer(30, 10);
    FIBITMAP* before = same.get();
    EXPECT_EQ(RotateWatermark(std::move(same)).get(), before) << angle;
  }
}

TEST_F(WatermarkStepTest, GreyscaleFilterKeepsAlpha) {
  // The bytes are alpha, blue, green and red from the highest down. The grey value 76 is 0x4C and
  // goes into the three colour bytes, while the alpha 0x80 stays. The second case passes other
  // coordinates and another last argument, and white still comes out white.
  EXPECT_EQ(GreyscaleFilter(0, 0, 0x800000FF, 0), 0x804C4C4Cu);  // red 255 -> 76
  EXPECT_EQ(GreyscaleFilter(3, 4, 0xFFFFFFFF, 0x12345678), 0xFFFFFFFFu);
  EXPECT_EQ(GreyscaleFilter(0, 0, 0x00FF0000, 0), 0x001C1C1Cu);  // blue 255 -> 28
}

TEST_F(WatermarkStepTest, RasterTextBoxIsDrawnAtItsAnchor) {
  const FontFace& font = Font();
  WatermarkTextBox box = MeasureWatermarkText(font, "Ag");
  gSettings.wmTextPosition = 8;
  Bitmap out = ApplyWatermark(WhiteImage(200, 100, 32), 200, 100);
  ASSERT_TRUE(out);
  EXPECT_EQ(FreeImage_GetBPP(out.get()), 24u);
  // With no offset, the bottom-right anchor puts the box flush into the corner, so its top-left
  // pixel follows from the measured size. The checks then look one pixel inside and one pixel
  // outside these edges.
  const int left = 200 - box.width, top = 100 - box.height;
  EXPECT_EQ(PixelAt(out.get(), left, top), (Rgb{255, 0, 0}));  // padding shows the back colour
  EXPECT_EQ(PixelAt(out.get(), 199, 99), (Rgb{255, 0, 0}));
  EXPECT_EQ(PixelAt(out.get(), left - 1, 99), (Rgb{255, 255, 255}));
  EXPECT_EQ(PixelAt(out.get(), 199, top - 1), (Rgb{255, 255, 255}));
  int black = 0, other = 0;
  for (int y = top; y < 100; ++y)
    for (int x = left; x < 200; ++x) {
      Rgb p = PixelAt(out.get(), x, y);
      if (p == Rgb{0, 0, 0}) {
        ++black;
      } else if (!(p == Rgb{255, 0, 0})) {
        ++other;
      }
    }
  // Without a minimum of text pixels, a box filled with the back colour alone would pass the check
  // for stray colours as well.
  EXPECT_GT(black, 10);
  EXPECT_EQ(other, 0);  // without antialiasing only the two colours appear
}

TEST_F(WatermarkStepTest, AntialiasedTextBlendsByItsOpacities) {
  Font();
  gSettings.wmTextAntialiasing = 1;
  gSettings.wmBackOpacity = 128;
  gSettings.wmText = "Ag%eol%gA";
  gSettings.wmTextAlignment = 1;
  Bitmap out = ApplyWatermark(WhiteImage(200, 100), 200, 100);
  ASSERT_TRUE(out);
  // This pixel lies in the padding, where no glyph reaches. Red at opacity 128 over white keeps
  // red at 255 and lowers green and blue to about 255 * (1 - 128 / 255) = 127; the tolerance
  // allows for rounding.
  Rgb back = PixelAt(out.get(), 1, 1);
  EXPECT_NEAR(back.r, 255, 1);
  EXPECT_NEAR(back.g, 127, 2);
  EXPECT_NEAR(back.b, 127, 2);
  // Box and white image both have a red value near 255 and solid text has one near 0, so a value
  // in between can come from a smoothed glyph edge alone.
  bool grey = false;
  for (int y = 5; y < 60; ++y)
    for (int x = 5; x < 60; ++x) {
      Rgb p = PixelAt(out.get(), x, y);
      grey |= p.r > 10 && p.r < 245;
    }
  EXPECT_TRUE(grey);
}

TEST_F(WatermarkStepTest, NoFontOrNoRoomGivesThe24BitImageBack) {
  // No font has been loaded at this point, so the text is skipped. The 32-bit input is still
  // reduced to 24 bits, as it is when something is drawn.
  Bitmap out = ApplyWatermark(WhiteImage(40, 30, 32), 40, 30);
  ASSERT_TRUE(out);
  EXPECT_EQ(FreeImage_GetBPP(out.get()), 24u);
  EXPECT_EQ(PixelAt(out.get(), 0, 0), (Rgb{255, 255, 255}));

  Font();
  // The offset equals the image width, which leaves no columns for the box.
  gSettings.wmTextXOffset = 40;
  out = ApplyWatermark(WhiteImage(40, 30), 40, 30);
  ASSERT_TRUE(out);
  EXPECT_EQ(PixelAt(out.get(), 0, 0), (Rgb{255, 255, 255}));
  EXPECT_EQ(PixelAt(out.get(), 39, 29), (Rgb{255, 255, 255}));

  // A padding no box can hold draws nothing rather than a box whose size wrapped around.
  gSettings.wmTextXOffset = 0;
  gSettings.wmTextPosition = 0;
  gSettings.wmTextPadding = std::numeric_limits<int32_t>::max();
  out = ApplyWatermark(WhiteImage(40, 30), 40, 30);
  ASSERT_TRUE(out);
  EXPECT_EQ(PixelAt(out.get(), 0, 0), (Rgb{255, 255, 255}));

  // With the watermark switched off the step passes the bitmap through untouched, without even the
  // reduction to 24 bits.
  gSettings.doWatermark = 0;
  Bitmap untouched = WhiteImage(5, 5, 32);
  FIBITMAP* before = untouched.get();
  EXPECT_EQ(ApplyWatermark(std::move(untouched), 5, 5).get(), before);
}

class PictureWatermarkTest : public WatermarkStepTest {
 protected:
  void SetUp() override {
    // The base has to run first: it saves the globals and sets the text kind and position 0, which
    // would overwrite the two settings below.
    WatermarkStepTest::SetUp();
    gSettings.doWatermark = 2;
    gSettings.wmImagePosition = 8;
    // A 4 x 2 picture: red, with a transparent right half.
    Bitmap picture(FreeImage_Allocate(4, 2, 32));
    for (int x = 0; x < 4; ++x)
      for (int y = 0; y < 2; ++y) {
        // Blue, green, red, alpha: columns 0 and 1 are opaque red, while columns 2 and 3 carry the
        // same red with alpha 0. If alpha were ignored, the right half would show up red in the
        // tests.
        RGBQUAD q = {0, 0, 255, static_cast<BYTE>(x < 2 ? 255 : 0)};
        FreeImage_SetPixelColor(picture.get(), x, y, &q);
      }
    path_ = dir_.File("mark.png");
    ASSERT_TRUE(FreeImage_Save(FIF_PNG, picture.get(), path_.c_str(), 0));
    gSettings.wmImage = path_;
  }
  testutil::TempDir dir_;
  std::string path_;
};

TEST_F(PictureWatermarkTest, PictureLandsAtItsAnchor) {
  // Drawing a picture must not start the font libraries. Once started by an earlier test in the
  // same process they may stay so, and then the check proves nothing and is skipped.
  bool fontsBefore = FontLibrariesStarted();  // each ctest run is a fresh process
  Bitmap out = ApplyWatermark(WhiteImage(20, 10), 20, 10);
  if (!fontsBefore) {
    EXPECT_FALSE(FontLibrariesStarted());
  }
  ASSERT_TRUE(out);
  // The 4 x 2 picture in the corner of a 20 x 10 image covers x from 16 to 19 and y from 8 to 9.
  EXPECT_EQ(PixelAt(out.get(), 16, 8), (Rgb{255, 0, 0}));
  EXPECT_EQ(PixelAt(out.get(), 17, 9), (Rgb{255, 0, 0}));
  EXPECT_EQ(PixelAt(out.get(), 18, 8), (Rgb{255, 255, 255}));  // its transparent half
  EXPECT_EQ(PixelAt(out.get(), 15, 8), (Rgb{255, 255, 255}));
}

TEST_F(PictureWatermarkTest, OpacityAndGreyscale) {
  gSettings.wmImageOpacity = 128;
  Bitmap out = ApplyWatermark(WhiteImage(20, 10), 20, 10);
  Rgb half = PixelAt(out.get(), 16, 8);
  EXPECT_NEAR(half.r, 255, 1);
  EXPECT_NEAR(half.g, 127, 2);

  gSettings.wmImageOpacity = 255;
  gSettings.wmImageGreyscale = 1;
  out = ApplyWatermark(WhiteImage(20, 10), 20, 10);
  // Red 255 turns into grey 76 as in the filter test. The transparent half stays white, which
  // shows that the alpha survives the filter.
  EXPECT_EQ(PixelAt(out.get(), 16, 8), (Rgb{76, 76, 76}));
  EXPECT_EQ(PixelAt(out.get(), 18, 8), (Rgb{255, 255, 255}));
}

TEST_F(PictureWatermarkTest, OnlyKnownPictureKindsLoad) {
  EXPECT_TRUE(LoadWatermarkPicture(path_));
  EXPECT_FALSE(LoadWatermarkPicture(dir_.File("missing.png")));
  EXPECT_FALSE(LoadWatermarkPicture(""));
  std::string tiff = dir_.File("mark.tif");
  // The TIFF is a valid image that FreeImage has just written, so the refusal is about its kind
  // and not about damage.
  ASSERT_TRUE(FreeImage_Save(FIF_TIFF, WhiteImage(3, 3).get(), tiff.c_str(), 0));
  EXPECT_FALSE(LoadWatermarkPicture(tiff));

  // PNG files of 16 bits per channel come back as standard bitmaps the drawing can use.
  struct Wide {
    FREE_IMAGE_TYPE type;
    int bpp;
    unsigned loadedBpp;
  };
  // Each channel shrinks to 8 bits: 64 bits per pixel become 32, 48 become 24, and 16-bit grey
  // becomes 8.
  for (Wide wide : {Wide{FIT_RGBA16, 64, 32}, Wide{FIT_RGB16, 48, 24}, Wide{FIT_UINT16, 16, 8}}) {
    std::string deep = dir_.File("deep" + std::to_string(wide.bpp) + ".png");
    Bitmap source(FreeImage_AllocateT(wide.type, 3, 2, wide.bpp));
    ASSERT_TRUE(FreeImage_Save(FIF_PNG, source.get(), deep.c_str(), 0)) << wide.bpp;
    Bitmap loaded = LoadWatermarkPicture(deep);
    ASSERT_TRUE(loaded) << wide.bpp;
    EXPECT_EQ(FreeImage_GetImageType(loaded.get()), FIT_BITMAP);
    EXPECT_EQ(FreeImage_GetBPP(loaded.get()), wide.loadedBpp);
  }

  std::string icon = dir_.File("mark.ico");
  ASSERT_TRUE(icotest::WriteIco(icon, {icotest::BmpEntry(icotest::SolidImage(16, 16, 0xFF00FF00), 32)}));
  Bitmap fromIcon = LoadWatermarkPicture(icon);
  ASSERT_TRUE(fromIcon);
  EXPECT_EQ(FreeImage_GetWidth(fromIcon.get()), 16u);

  icotest::File broken;
  broken.entries.push_back(icotest::BmpEntry(icotest::SolidImage(16, 16, 0xFF00FF00), 32));
  // The directory entry now points far beyond the end of the small file, so the image data cannot
  // be read.
  broken.entries[0].offsetOverride = 0x7FFFFFF0;
  std::string bad = dir_.File("bad.ico");
  ASSERT_TRUE(icotest::WriteIco(bad, broken));
  EXPECT_FALSE(LoadWatermarkPicture(bad));

  // A picture that fails to load leaves the image unmarked instead of failing the step. The pixel
  // read below lies in the corner that the picture would have covered.
  gSettings.wmImage = bad;
  Bitmap out = ApplyWatermark(WhiteImage(20, 10), 20, 10);
  ASSERT_TRUE(out);
  EXPECT_EQ(PixelAt(out.get(), 19, 9), (Rgb{255, 255, 255}));
}

// The bytes FreeImage writes for a picture in the given format.
std::string Encoded(FIBITMAP* dib, FREE_IMAGE_FORMAT format) {
  FIMEMORY* stream = FreeImage_OpenMemory();
  std::string bytes;
  if (FreeImage_SaveToMemory(format, dib, stream, 0)) {
    BYTE* data = nullptr;
    DWORD size = 0;
    FreeImage_AcquireMemory(stream, &data, &size);
    bytes.assign(reinterpret_cast<const char*>(data), size);
  }
  FreeImage_CloseMemory(stream);
  return bytes;
}

void PutLe(std::string& bytes, size_t at, uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

// Whole pictures that decode as they are, each a few kilobytes that declare 16000 x 16000 pixels.
std::string HugePng() {
  // One bit a pixel: the 32 MB of zero rows compress to a few dozen kilobytes.
  Bitmap blank(FreeImage_Allocate(16000, 16000, 1));
  return Encoded(blank.get(), FIF_PNG);
}

std::string HugeBmp() {
  // 8-bit RLE whose only code ends the picture: every pixel is colour 0.
  std::string bmp(14 + 40 + 256 * 4 + 2, '\0');
  bmp[0] = 'B';
  bmp[1] = 'M';
  PutLe(bmp, 2, static_cast<uint32_t>(bmp.size()), 4);
  PutLe(bmp, 10, 14 + 40 + 256 * 4, 4);
  PutLe(bmp, 14, 40, 4);
  PutLe(bmp, 18, 16000, 4);
  PutLe(bmp, 22, 16000, 4);
  PutLe(bmp, 26, 1, 2);
  PutLe(bmp, 28, 8, 2);
  PutLe(bmp, 30, 1, 4);  // BI_RLE8
  PutLe(bmp, 34, 2, 4);
  bmp[bmp.size() - 1] = 1;  // 00 01: end of picture
  return bmp;
}

std::string HugeJpeg() {
  // A real JPEG whose frame header then claims the size; the decoder fills what the data lacks.
  std::string jpeg = Encoded(WhiteImage(16, 16).get(), FIF_JPEG);
  for (size_t at = 2; at + 9 < jpeg.size();) {
    const auto marker = static_cast<unsigned char>(jpeg[at + 1]);
    const size_t length = (static_cast<unsigned char>(jpeg[at + 2]) << 8) | static_cast<unsigned char>(jpeg[at + 3]);
    if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
      for (size_t i : {at + 5, at + 7}) {
        jpeg[i] = static_cast<char>(16000 >> 8);
        jpeg[i + 1] = static_cast<char>(16000 & 0xFF);
      }
      return jpeg;
    }
    at += 2 + length;
  }
  ADD_FAILURE() << "no frame header";
  return jpeg;
}

// Each kind of picture the loader reads can declare far more pixels than its file holds; the
// loader refuses them from the header, and a page under such a picture is converted unmarked.
TEST_F(PictureWatermarkTest, PicturesDeclaringTooManyPixelsCountAsUnloadable) {
  const struct {
    const char* name;
    std::string (*make)();
  } cases[] = {{"huge.png", HugePng}, {"huge.bmp", HugeBmp}, {"huge.jpg", HugeJpeg}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir_.File(c.name);
    const std::string bytes = c.make();
    ASSERT_LT(bytes.size(), 64u * 1024);
    ASSERT_TRUE(WriteWholeFile(path, bytes));
    EXPECT_FALSE(LoadWatermarkPicture(path));
    gSettings.wmImage = path;
    Bitmap out = ApplyWatermark(WhiteImage(20, 10, 32), 20, 10);
    ASSERT_TRUE(out);
    EXPECT_EQ(FreeImage_GetBPP(out.get()), 24u);
    EXPECT_EQ(PixelAt(out.get(), 17, 9), (Rgb{255, 255, 255}));
  }
}

TEST(WatermarkPictureSizeTest, SidesAndPixelCountAreCapped) {
  const struct {
    uint64_t width, height;
    bool allowed;
  } cases[] = {
      {1, 1, true},         {8192, 1, true},        {1, 8192, true},        {8193, 1, false},
      {1, 8193, false},     {8192, 4096, true},     {8192, 4097, false},    {5792, 5792, true},
      {5793, 5793, false},  {0, 5, false},          {5, 0, false},          {16000, 16000, false},
      {std::numeric_limits<uint32_t>::max(), std::numeric_limits<uint32_t>::max(), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WatermarkPictureSizeAllowed(c.width, c.height), c.allowed) << c.width << " x " << c.height;
  }
}

// Within a run the picture is read and drawn once: the pages after the first get the same layer
// even when the file has changed since, and the layer is what a fresh load draws.
TEST_F(PictureWatermarkTest, ARunLoadsThePictureOnce) {
  const Bitmap fresh = ApplyWatermark(WhiteImage(20, 10), 20, 10);
  ASSERT_TRUE(fresh);
  auto same = [&](FIBITMAP* out) {
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 20; ++x)
        if (!(PixelAt(out, x, y) == PixelAt(fresh.get(), x, y))) return false;
    return true;
  };
  {
    const WatermarkRunScope run;
    Bitmap first = ApplyWatermark(WhiteImage(20, 10), 20, 10);
    ASSERT_TRUE(first);
    EXPECT_TRUE(same(first.get()));
    ASSERT_TRUE(RemoveFile(path_));
    for (int page = 0; page < 3; ++page) {
      Bitmap later = ApplyWatermark(WhiteImage(20, 10), 20, 10);
      ASSERT_TRUE(later);
      EXPECT_TRUE(same(later.get())) << page;
    }
  }
  // The next run reads the picture again, and now finds none.
  const WatermarkRunScope next;
  Bitmap out = ApplyWatermark(WhiteImage(20, 10), 20, 10);
  ASSERT_TRUE(out);
  EXPECT_EQ(PixelAt(out.get(), 16, 8), (Rgb{255, 255, 255}));
}

}  // namespace

