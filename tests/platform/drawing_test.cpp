/*
 * Draws small shapes on tiny canvases and reads single pixels back, choosing points whose colour
 * can be worked out by hand. Colours are packed as 0xAABBGGRR, and the helpers below take out one
 * channel so that blended results can be compared with a tolerance. Each test creates its own
 * canvases, so the tests share no state and can run in any order. The last two pass pictures
 * through FreeImage, whose rows run from the bottom up while canvas rows run from the top down.
 */
#include "platform/drawing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Red sits in the lowest byte, so opaque red is 0xFF0000FF; the familiar ARGB spelling 0xFFFF0000
// is blue here.
constexpr uint32_t kRed = 0xFF0000FF;
constexpr uint32_t kBlue = 0xFFFF0000;
constexpr uint32_t kWhite = 0xFFFFFFFF;

int Alpha(uint32_t c) { return static_cast<int>(c >> 24); }
int Red(uint32_t c) { return static_cast<int>(c & 0xFF); }
int Blue(uint32_t c) { return static_cast<int>((c >> 16) & 0xFF); }

TEST(DrawingTest, CanvasStartsTransparentOrFilled) {
  CanvasPtr clear = CreateCanvas(4, 3);
  ASSERT_TRUE(clear);
  EXPECT_EQ(CanvasWidth(*clear), 4);
  EXPECT_EQ(CanvasHeight(*clear), 3);
  EXPECT_EQ(GetCanvasPixel(*clear, 3, 2), 0u);
  CanvasPtr filled = CreateCanvas(4, 3, 0x80123456);
  EXPECT_EQ(GetCanvasPixel(*filled, 0, 0), 0x80123456u);
  // A zero or negative side gives an empty pointer, not an empty canvas.
  EXPECT_FALSE(CreateCanvas(0, 3));
  EXPECT_FALSE(CreateCanvas(3, -1));
}

TEST(DrawingTest, PathFillsItsShapeWithAntialiasedEdges) {
  CanvasPtr c = CreateCanvas(20, 20);
  // The triangle (0,0), (20,0), (0,20): full above the diagonal, empty below, half on it.
  ASSERT_TRUE(FillPath(*c, "M 0 0 l 20 0 l -20 20 Z", kRed));
  EXPECT_EQ(GetCanvasPixel(*c, 2, 2), kRed);
  EXPECT_EQ(GetCanvasPixel(*c, 18, 18), 0u);
  // The centre of pixel (10, 9) is (10.5, 9.5), and 10.5 + 9.5 = 20 puts it on the diagonal x + y
  // = 20. Half the pixel is covered, so its alpha is about 128, while red stays 255 because the
  // colour is not multiplied by alpha.
  uint32_t seam = GetCanvasPixel(*c, 10, 9);  // the diagonal crosses this pixel's centre
  EXPECT_NEAR(Alpha(seam), 128, 10);
  EXPECT_EQ(Red(seam), 255);
}

TEST(DrawingTest, PathReadsDoubledSignsAndRejectsGarbage) {
  CanvasPtr c = CreateCanvas(10, 10);
  // "l --4 0" moves right by 4, as "-(-4)".
  ASSERT_TRUE(FillPath(*c, "M 2 2 l --4 0 l 0 4 l -4 0 Z", kBlue));
  // Reading "--4" as +4 gives a square from 2 to 6, so 3 is inside and 7 outside. Read as -4, the
  // path would run to the left and leave (3, 3) empty.
  EXPECT_EQ(GetCanvasPixel(*c, 3, 3), kBlue);
  EXPECT_EQ(GetCanvasPixel(*c, 7, 3), 0u);
  // A missing number and an unsupported command both make the call return false.
  EXPECT_FALSE(FillPath(*c, "M 1 x", kBlue));
  EXPECT_FALSE(FillPath(*c, "Q 1 2 3 4", kBlue));
  // Shapes partly or wholly outside the canvas are clipped, not refused.
  EXPECT_TRUE(FillPath(*c, "M -50 -50 l 200 0 l 0 200 l -200 0 Z", kRed));
  EXPECT_EQ(GetCanvasPixel(*c, 9, 9), kRed);
}

TEST(DrawingTest, SelfCrossingPathFillsBothLobes) {
  CanvasPtr c = CreateCanvas(10, 10);
  // The edges cross at (5, 5), giving one triangle above and one below that run in opposite
  // directions. Both must fill, while the gaps at the left and right stay empty.
  ASSERT_TRUE(FillPath(*c, "M 0 0 L 10 0 L 0 10 L 10 10 Z", kRed));
  EXPECT_EQ(GetCanvasPixel(*c, 5, 1), kRed);
  EXPECT_EQ(GetCanvasPixel(*c, 5, 8), kRed);
  EXPECT_EQ(GetCanvasPixel(*c, 0, 5), 0u);
  EXPECT_EQ(GetCanvasPixel(*c, 9, 5), 0u);
}

TEST(DrawingTest, LayerLandsWithOneOpacity) {
  CanvasPtr c = CreateCanvas(8, 8);
  BeginLayer(*c);
  FillBox(*c, 0, 0, 8, 8, kRed);
  FillBox(*c, 0, 0, 4, 8, kBlue);  // overlapping drawing in the layer is not double-blended
  // Until EndLayer the drawing is held in the layer, and the canvas itself is still empty.
  EXPECT_EQ(GetCanvasPixel(*c, 1, 1), 0u);
  EndLayer(*c, 128);
  // The opacity is applied once, to the finished layer. Blending the two overlapping boxes
  // separately at 128 would give an alpha of about 192 here.
  EXPECT_EQ(Alpha(GetCanvasPixel(*c, 1, 1)), 128);
  EXPECT_EQ(Blue(GetCanvasPixel(*c, 1, 1)), 255);
  EXPECT_EQ(Alpha(GetCanvasPixel(*c, 6, 1)), 128);
  EXPECT_EQ(Red(GetCanvasPixel(*c, 6, 1)), 255);
}

TEST(DrawingTest, DrawModesBlendOrReplaceWithConstantAlpha) {
  CanvasPtr source = CreateCanvas(2, 2, kRed);
  CanvasPtr blended = CreateCanvas(4, 4, kWhite);
  DrawCanvas(*blended, *source, 1, 1, 128, DrawMode::Blend);
  uint32_t mixed = GetCanvasPixel(*blended, 1, 1);
  EXPECT_EQ(Alpha(mixed), 255);
  EXPECT_EQ(Red(mixed), 255);
  // Red at 128/255 over white leaves 255 * (1 - 128/255) = 127 of the blue. Red is 255 in both
  // colours and does not move.
  EXPECT_NEAR(Blue(mixed), 127, 2);
  EXPECT_EQ(GetCanvasPixel(*blended, 0, 0), kWhite);
  EXPECT_EQ(GetCanvasPixel(*blended, 3, 3), kWhite);

  CanvasPtr replaced = CreateCanvas(4, 4, 0xFF000000);
  DrawCanvas(*replaced, *source, 0, 0, 128, DrawMode::AllChannels);
  uint32_t written = GetCanvasPixel(*replaced, 0, 0);
  // AllChannels writes the scaled alpha, 255 * 128/255 = 128, over the opaque black instead of
  // mixing with it.
  EXPECT_EQ(Alpha(written), 128);
  EXPECT_EQ(Red(written), 255);
  EXPECT_EQ(GetCanvasPixel(*replaced, 2, 2), 0xFF000000u);
}

// Exchanges the lowest and third bytes and keeps alpha and green: 0x330000FF becomes 0x33FF0000.
// The position and the last argument are not used.
uint32_t SwapRedBlue(int, int, uint32_t source, uint32_t) {
  return (source & 0xFF00FF00) | ((source & 0xFF) << 16) | ((source >> 16) & 0xFF);
}

TEST(DrawingTest, FilterSeesTheSourceWithItsScaledAlpha) {
  CanvasPtr source = CreateCanvas(2, 2, kRed);
  CanvasPtr target = CreateCanvas(3, 3);
  DrawCanvasFiltered(*target, *source, 1, 1, 51, SwapRedBlue);
  uint32_t p = GetCanvasPixel(*target, 2, 2);
  // The source alpha is scaled before the filter runs, 255 * 51/255 = 51, and the filter passes it
  // on.
  EXPECT_EQ(Alpha(p), 51);
  EXPECT_EQ(Blue(p), 255);
  EXPECT_EQ(Red(p), 0);
  EXPECT_EQ(GetCanvasPixel(*target, 0, 0), 0u);
}

TEST(DrawingTest, FloodFillStopsAtOtherColours) {
  CanvasPtr c = CreateCanvas(10, 10);
  FillBox(*c, 5, 0, 1, 10, kBlue);  // a wall down column 5
  // The fill spreads through connected pixels of the starting colour. Column 5 cuts the canvas in
  // two, so the right part stays transparent.
  FloodFill(*c, 1, 1, kRed);
  EXPECT_EQ(GetCanvasPixel(*c, 0, 9), kRed);
  EXPECT_EQ(GetCanvasPixel(*c, 4, 5), kRed);
  EXPECT_EQ(GetCanvasPixel(*c, 5, 5), kBlue);
  EXPECT_EQ(GetCanvasPixel(*c, 6, 5), 0u);
  FloodFill(*c, 50, 50, kRed);  // outside: nothing happens
}

TEST(DrawingTest, ResizeScalesTheContent) {
  CanvasPtr c = CreateCanvas(10, 10, 0x80FF0000);
  ASSERT_TRUE(ResizeCanvas(*c, 30, 7));
  EXPECT_EQ(CanvasWidth(*c), 30);
  EXPECT_EQ(CanvasHeight(*c), 7);
  // The far corner holds the old colour, so the content was stretched and not padded. One side
  // grows and the other shrinks, and the half alpha survives both.
  EXPECT_EQ(GetCanvasPixel(*c, 29, 6), 0x80FF0000u);
  EXPECT_FALSE(ResizeCanvas(*c, 0, 7));
}

TEST(DrawingTest, PngRoundTripKeepsColourAlphaAndOrientation) {
  CanvasPtr c = CreateCanvas(3, 2);
  FillBox(*c, 0, 0, 3, 1, 0x800000FF);  // top row: red at half alpha
  FillBox(*c, 0, 1, 1, 1, kBlue);
  std::vector<uint8_t> png;
  ASSERT_TRUE(EncodeCanvasPng(*c, &png));
  // The stream reads straight from the png vector, which must stay alive and unchanged until the
  // stream is closed.
  FIMEMORY* mem = FreeImage_OpenMemory(png.data(), static_cast<DWORD>(png.size()));
  FIBITMAP* dib = FreeImage_LoadFromMemory(FIF_PNG, mem, 0);
  ASSERT_NE(dib, nullptr);
  EXPECT_EQ(FreeImage_GetBPP(dib), 32u);
  const BYTE* top = FreeImage_GetScanLine(dib, 1);  // bottom-up rows
  EXPECT_EQ(top[FI_RGBA_RED], 255);
  EXPECT_EQ(top[FI_RGBA_ALPHA], 128);
  const BYTE* bottom = FreeImage_GetScanLine(dib, 0);
  EXPECT_EQ(bottom[FI_RGBA_BLUE], 255);
  EXPECT_EQ(bottom[FI_RGBA_ALPHA], 255);
  // Four bytes further on is the second pixel of the bottom row, which was never drawn and must
  // stay transparent.
  EXPECT_EQ(bottom[4 + FI_RGBA_ALPHA], 0);
  CanvasPtr back = CanvasFromBitmap(dib);
  ASSERT_TRUE(back);
  EXPECT_EQ(GetCanvasPixel(*back, 0, 1), kBlue);
  EXPECT_EQ(Alpha(GetCanvasPixel(*back, 2, 0)), 128);
  FreeImage_Unload(dib);
  FreeImage_CloseMemory(mem);
}

TEST(DrawingTest, PicturesWithoutAlphaBecomeOpaque) {
  FIBITMAP* dib = FreeImage_Allocate(2, 2, 24);
  // RGBQUAD lists blue, green, red, reserved, so this is green 200, which is C8 in the packed
  // colour expected below.
  RGBQUAD green = {0, 200, 0, 0};
  FreeImage_SetPixelColor(dib, 0, 1, &green);  // FreeImage y 1 is the top row
  CanvasPtr c = CanvasFromBitmap(dib);
  ASSERT_TRUE(c);
  EXPECT_EQ(GetCanvasPixel(*c, 0, 0), 0xFF00C800u);
  // FreeImage_Allocate clears the picture, so the pixels not set are black, and they too come out
  // opaque.
  EXPECT_EQ(GetCanvasPixel(*c, 1, 1), 0xFF000000u);
  FreeImage_Unload(dib);
}

}  // namespace
