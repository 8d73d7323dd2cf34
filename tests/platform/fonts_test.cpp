#include "platform/drawing.h"
#include "platform/fonts.h"

#include <gtest/gtest.h>

#include <set>

namespace {

constexpr int kSlot = 5;

class FontsTest : public ::testing::Test {
 protected:
  // Also runs after tests whose last load failed, so FreeFont gets an empty slot there.
  void TearDown() override { FreeFont(kSlot); }
};

// The family itself when installed, its metric twin for a Windows name, and fontconfig's closest
// face for a name it does not have (Debian's default sans is DejaVu Sans).
TEST_F(FontsTest, LoadsTheFamilyOrFontconfigsMatchForIt) {
  struct Case {
    const char* family;
    int flags;
    const char* drawnIn;
  } cases[] = {
      {"DejaVu Sans", 0, "DejaVu Sans"},
      {"liberation serif", kFontBold | kFontItalic, "Liberation Serif"},
      {"Arial", 0, "Liberation Sans"},
      {"Times New Roman", kFontItalic, "Liberation Serif"},
      {"Tahoma", 0, "DejaVu Sans"},
      {"Verdana", kFontBold, "DejaVu Sans"},
      {"Glintrove Imaginary Sans", 0, "DejaVu Sans"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.family);
    ASSERT_TRUE(LoadFont(kSlot, c.family, 14, c.flags));
    ASSERT_NE(GetFont(kSlot), nullptr);
    EXPECT_EQ(FontFamilyName(*GetFont(kSlot)), c.drawnIn);
    EXPECT_EQ(MatchFontFamily(c.family, c.flags), c.drawnIn);
  }
  // A bold request of a family with a bold face gets that face, not the regular one.
  ASSERT_TRUE(LoadFont(kSlot, "DejaVu Sans", 14, kFontBold));
  const int bold = RasterTextWidth(*GetFont(kSlot), "Wide words");
  ASSERT_TRUE(LoadFont(kSlot, "DejaVu Sans", 14, 0));
  EXPECT_GT(bold, RasterTextWidth(*GetFont(kSlot), "Wide words"));
}

TEST_F(FontsTest, RequestsThatNameNoFontOrSlotFailAndEmptyTheSlot) {
  ASSERT_TRUE(LoadFont(kSlot, "Arial", 14, 0));
  EXPECT_FALSE(LoadFont(kSlot, "", 14, 0));
  EXPECT_EQ(GetFont(kSlot), nullptr);
  EXPECT_FALSE(LoadFont(kSlot, "Arial", 0, 0));
  EXPECT_FALSE(LoadFont(kFontSlotCount, "Arial", 14, 0));
  EXPECT_EQ(GetFont(-1), nullptr);
  EXPECT_EQ(MatchFontFamily("", 0), "");
}

TEST_F(FontsTest, SizeIsInPointsAtNinetySixDpi) {
  ASSERT_TRUE(LoadFont(kSlot, "Arial", 12, 0));
  int h12 = RasterTextHeight(*GetFont(kSlot));
  ASSERT_TRUE(LoadFont(kSlot, "Arial", 24, 0));
  int h24 = RasterTextHeight(*GetFont(kSlot));
  // 12 pt is 16 px; a line cell of the face is a little taller than its em.
  EXPECT_GE(h12, 16);
  EXPECT_LE(h12, 22);
  // Doubling the points doubles the height, give or take two pixels of rounding.
  EXPECT_NEAR(h24, 2 * h12, 2);
  EXPECT_GT(RasterTextWidth(*GetFont(kSlot), "Hello"), RasterTextWidth(*GetFont(kSlot), "Hell"));
  EXPECT_EQ(RasterTextWidth(*GetFont(kSlot), ""), 0);
  double vector = VectorTextWidth(*GetFont(kSlot), "Hello");
  EXPECT_NEAR(vector, RasterTextWidth(*GetFont(kSlot), "Hello"), 4);
}

// Sizes beyond what the face can be set to are refused instead of overflowing or wrapping to a
// small size; the largest that fits still loads.
TEST_F(FontsTest, SizesTheFontLibraryCannotSetAreRefused) {
  EXPECT_FALSE(LoadFont(kSlot, "Arial", 2147483647, 0));
  EXPECT_FALSE(LoadFont(kSlot, "Arial", 33554432, 0));
  EXPECT_FALSE(LoadFont(kSlot, "Arial", kMaxFontPoints + 1, 0));
  ASSERT_TRUE(LoadFont(kSlot, "Arial", kMaxFontPoints, 0));
  // A height this large shows that the size did not wrap round to a small one.
  EXPECT_GT(RasterTextHeight(*GetFont(kSlot)), 60000);
}

TEST_F(FontsTest, RasterTextWritesOnlyTheTwoColours) {
  ASSERT_TRUE(LoadFont(kSlot, "Arial", 14, 0));
  const FontFace& font = *GetFont(kSlot);
  int w = RasterTextWidth(font, "Ag"), h = RasterTextHeight(font);
  CanvasPtr c = CreateCanvas(w + 4, h + 4);
  // Both colours are translucent, so blending them with the canvas or smoothing the glyph edges
  // would produce a third value in the set.
  const uint32_t front = 0x80FF0000, back = 0x400000FF;
  DrawRasterText(*c, font, 2, 2, "Ag", front, back);
  std::set<uint32_t> inside;
  for (int y = 2; y < 2 + h; ++y)
    for (int x = 2; x < 2 + w; ++x) inside.insert(GetCanvasPixel(*c, x, y));
  EXPECT_EQ(inside, (std::set<uint32_t>{front, back}));
  // The text starts at 2,2 on a canvas four pixels larger each way, so these corners lie outside
  // the cell and must stay untouched.
  EXPECT_EQ(GetCanvasPixel(*c, 0, 0), 0u);
  EXPECT_EQ(GetCanvasPixel(*c, w + 3, h + 3), 0u);
}

TEST_F(FontsTest, UnderlineAndStrikeOutComeFromTheFace) {
  ASSERT_TRUE(LoadFont(kSlot, "Arial", 20, kFontUnderline | kFontStrikeOut));
  const FontFace& font = *GetFont(kSlot);
  TextLine lines[2];
  // The underline comes first in the array and the strike-out second; y counts downwards from the
  // top of the cell.
  ASSERT_EQ(DecorationLines(font, lines), 2);
  int h = RasterTextHeight(font);
  // Underline below the strike-out, both inside the cell.
  EXPECT_GT(lines[0].y, lines[1].y);
  EXPECT_LT(lines[0].y + lines[0].thickness, h + 1);
  EXPECT_GT(lines[1].y, 0);

  // A text of blanks shows only the lines, across its whole width.
  int w = RasterTextWidth(font, "    ");
  CanvasPtr c = CreateCanvas(w, h);
  DrawRasterText(*c, font, 0, 0, "    ", 0xFFFFFFFF, 0xFF000000);
  for (const TextLine& line : lines) {
    EXPECT_EQ(GetCanvasPixel(*c, 0, line.y), 0xFFFFFFFFu);
    EXPECT_EQ(GetCanvasPixel(*c, w - 1, line.y + line.thickness - 1), 0xFFFFFFFFu);
  }
  // The top row lies above both lines, so it shows the background that raster text paints behind
  // blanks.
  EXPECT_EQ(GetCanvasPixel(*c, w / 2, 0), 0xFF000000u);

  ASSERT_TRUE(LoadFont(kSlot, "Arial", 20, 0));
  EXPECT_EQ(DecorationLines(*GetFont(kSlot), lines), 0);
}

TEST_F(FontsTest, VectorTextIsAntialiased) {
  ASSERT_TRUE(LoadFont(kSlot, "Arial", 16, 0));
  const FontFace& font = *GetFont(kSlot);
  CanvasPtr c = CreateCanvas(80, 30);
  DrawVectorText(*c, font, 0, 0, "Wave", 0xFF000000);
  bool partial = false, full = false;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 80; ++x) {
      int a = static_cast<int>(GetCanvasPixel(*c, x, y) >> 24);
      // Partial alpha comes from smoothed edges and full alpha from the inside of the strokes.
      // Looking for both rules out hard-edged text as well as text that is too faint.
      partial |= a > 0 && a < 255;
      full |= a == 255;
    }
  EXPECT_TRUE(partial);
  EXPECT_TRUE(full);
}

}  // namespace
