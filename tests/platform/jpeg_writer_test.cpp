/*
 * Encodes pixels as JPEG and decodes them again with FreeImage, a separate reader, to check size,
 * quality and channel order, then checks that bad sizes are refused.
 */
#include "platform/jpeg_writer.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/jpeg_probe.h"

namespace {

TEST(JpegWriterTest, WritesTheSizeAndQualityAskedWithColoursInPlace) {
  // Left half red, right half blue: a swapped channel order shows at once.
  const int w = 64, h = 24;
  std::vector<uint32_t> argb(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) argb[static_cast<size_t>(y) * w + x] = x < w / 2 ? 0xFFFF0000u : 0xFF0000FFu;
  }
  std::string jpeg;
  ASSERT_TRUE(EncodeJpeg(argb, w, h, 90, &jpeg));
  const testutil::JpegFacts facts = testutil::ProbeJpeg(jpeg);
  ASSERT_TRUE(facts.valid);
  EXPECT_EQ(facts.width, w);
  EXPECT_EQ(facts.height, h);
  EXPECT_EQ(facts.quality, 90);

  FIMEMORY* memory = FreeImage_OpenMemory(reinterpret_cast<BYTE*>(jpeg.data()),
                                          static_cast<DWORD>(jpeg.size()));
  FIBITMAP* dib = FreeImage_LoadFromMemory(FIF_JPEG, memory, 0);
  ASSERT_NE(dib, nullptr);
  RGBQUAD left{}, right{};
  // Columns 8 and 56 each lie 24 pixels from the colour border at 32, clear of the blur that JPEG
  // leaves around it.
  FreeImage_GetPixelColor(dib, 8, 12, &left);
  FreeImage_GetPixelColor(dib, w - 8, 12, &right);
  // JPEG is lossy, so the channels are held to wide bounds instead of exact values.
  EXPECT_GT(left.rgbRed, 200);
  EXPECT_LT(left.rgbBlue, 60);
  EXPECT_GT(right.rgbBlue, 200);
  EXPECT_LT(right.rgbRed, 60);
  FreeImage_Unload(dib);
  FreeImage_CloseMemory(memory);
}

TEST(JpegWriterTest, RefusesSizesThatDoNotMatchThePixels) {
  struct Case {
    int w, h;
    size_t pixels;
  };
  // -2 times -3 is 6, which matches the pixel count, so the signs have to be checked as well as
  // the product.
  const Case cases[] = {{0, 10, 0}, {10, 0, 0}, {-2, -3, 6}, {4, 4, 15}, {4, 4, 17}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    std::string jpeg = "old";
    EXPECT_FALSE(EncodeJpeg(std::vector<uint32_t>(c.pixels, 0xFF808080u), c.w, c.h, 90, &jpeg));
    EXPECT_TRUE(jpeg.empty());
  }
}

}  // namespace
