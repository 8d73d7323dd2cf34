#include "platform/picture_decoder.h"

#include "platform/drawing.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Writes the low byte first, as BMP requires: 0x0102 in two bytes becomes 02 01.
void PutLe(std::string& b, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b.push_back(static_cast<char>(v >> (8 * i)));
}

// An uncompressed BMP with the given rows (bottom row first unless topDown), palette for the
// indexed depths.
std::string Bmp(int width, int height, int bpp, const std::string& pixels, bool topDown = false,
                const std::vector<uint32_t>& palette = {}) {
  std::string b = "BM";
  // Pixels follow the 14-byte file header, the 40-byte info header and four bytes per palette
  // entry, so four colours put them at 70.
  const uint32_t offset = 54 + static_cast<uint32_t>(palette.size()) * 4;
  PutLe(b, offset + static_cast<uint32_t>(pixels.size()), 4);
  PutLe(b, 0, 4);
  PutLe(b, offset, 4);
  PutLe(b, 40, 4);
  PutLe(b, static_cast<uint32_t>(width), 4);
  // A negative height marks rows stored from the top down; the cast keeps its two's complement
  // bits.
  PutLe(b, static_cast<uint32_t>(topDown ? -height : height), 4);
  PutLe(b, 1, 2);
  PutLe(b, static_cast<uint32_t>(bpp), 2);
  PutLe(b, 0, 4);
  PutLe(b, static_cast<uint32_t>(pixels.size()), 4);
  PutLe(b, 0, 4);
  PutLe(b, 0, 4);
  PutLe(b, static_cast<uint32_t>(palette.size()), 4);
  PutLe(b, 0, 4);
  for (uint32_t c : palette) PutLe(b, c, 4);  // blue, green, red, unused
  return b + pixels;
}

std::string Png(int width, int height) {
  CanvasPtr canvas = CreateCanvas(width, height, 0x80336699);  // 0xAABBGGRR
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(EncodeCanvasPng(*canvas, &bytes));
  return {bytes.begin(), bytes.end()};
}

TEST(PictureDecoderTest, BmpDepthsAndRowOrder) {
  // Two by two: red, green on the top row; blue, white below. Rows pad to four bytes.
  const std::string rows24 = std::string("\xFF\x00\x00" "\xFF\xFF\xFF" "\x00\x00", 8) +
                             std::string("\x00\x00\xFF" "\x00\xFF\x00" "\x00\x00", 8);
  const std::vector<uint32_t> expected = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
  // The fourth byte of each pixel is 0, yet opaque colours are expected, so the decoder must not
  // take it as alpha.
  const std::string rows32 = std::string("\xFF\x00\x00\x00" "\xFF\xFF\xFF\x00", 8) +
                             std::string("\x00\x00\xFF\x00" "\x00\xFF\x00\x00", 8);
  const std::string topDown24 = std::string("\x00\x00\xFF" "\x00\xFF\x00" "\x00\x00", 8) +
                                std::string("\xFF\x00\x00" "\xFF\xFF\xFF" "\x00\x00", 8);
  const std::vector<uint32_t> palette = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF};
  const std::string rows8 = std::string("\x02\x03\x00\x00" "\x00\x01\x00\x00", 8);
  // Two pixels share a byte with the left one in the high half: 0x23 is entry 2, blue, then entry
  // 3, white.
  const std::string rows4 = std::string("\x23\x00\x00\x00" "\x01\x00\x00\x00", 8);
  const struct {
    const char* what;
    std::string bmp;
  } cases[] = {
      {"24 bits", Bmp(2, 2, 24, rows24)},
      {"32 bits", Bmp(2, 2, 32, rows32)},
      {"24 bits top-down", Bmp(2, 2, 24, topDown24, true)},
      {"8 bits", Bmp(2, 2, 8, rows8, false, palette)},
      {"4 bits", Bmp(2, 2, 4, rows4, false, palette)},
  };
  for (const auto& c : cases) {
    DecodedPicture picture;
    ASSERT_TRUE(DecodePicture(c.bmp, &picture)) << c.what;
    EXPECT_EQ(picture.width, 2);
    EXPECT_EQ(picture.height, 2);
    EXPECT_EQ(picture.argb, expected) << c.what;
  }
}

TEST(PictureDecoderTest, RefusesDamagedAndOversizedPictures) {
  std::string cutPng = Png(8, 8);
  // The closing chunk of a PNG is 12 bytes long, so cutting 20 also damages the data before it.
  cutPng.resize(cutPng.size() - 20);
  // Two rows of six bytes, each padded to eight, make 16, so dropping one byte leaves the pixels
  // just short.
  std::string cutBmp = Bmp(2, 2, 24, std::string(16, '\0'));
  cutBmp.resize(cutBmp.size() - 1);
  const struct {
    const char* what;
    std::string data;
  } cases[] = {
      {"empty", ""},
      {"text", "hello"},
      {"cut PNG", cutPng},
      {"PNG wider than the limit", Png(kMaxPictureSide + 1, 1)},
      {"cut BMP", cutBmp},
      {"BMP wider than the limit", Bmp(kMaxPictureSide + 1, 1, 24, std::string(3076, '\0'))},
      {"BMP of no width", Bmp(0, 1, 24, std::string(4, '\0'))},
      {"BMP of 16 bits", Bmp(2, 2, 16, std::string(8, '\0'))},
  };
  for (const auto& c : cases) {
    DecodedPicture picture;
    EXPECT_FALSE(DecodePicture(c.data, &picture)) << c.what;
    EXPECT_TRUE(picture.argb.empty()) << c.what;
  }
}

TEST(PictureDecoderTest, DeclaredSizeComesFromTheHeaderAlone) {
  std::string claimsHuge = Bmp(2, 2, 24, std::string(16, '\0'));
  for (int i = 0; i < 4; ++i) claimsHuge[18 + i] = static_cast<char>(30000 >> (8 * i));
  const struct {
    const char* what;
    std::string data;
    bool found;
    int64_t width, height;
  } cases[] = {
      {"png", Png(7, 3), true, 7, 3},
      {"png header only", Png(7, 3).substr(0, 24), true, 7, 3},
      {"bmp", Bmp(5, 2, 24, std::string(32, '\0')), true, 5, 2},
      {"bmp top row first", Bmp(5, 2, 24, std::string(32, '\0'), true), true, 5, 2},
      {"bmp claiming more than it holds", claimsHuge, true, 30000, 2},
      {"png cut in its header", Png(7, 3).substr(0, 23), false, 0, 0},
      {"bmp cut in its header", Bmp(5, 2, 24, "").substr(0, 25), false, 0, 0},
      {"neither", "GIF89a and more bytes than a header", false, 0, 0},
      {"empty", "", false, 0, 0},
  };
  for (const auto& c : cases) {
    int64_t width = 0, height = 0;
    EXPECT_EQ(PictureDeclaredSize(c.data, &width, &height), c.found) << c.what;
    if (c.found) {
      EXPECT_EQ(width, c.width) << c.what;
      EXPECT_EQ(height, c.height) << c.what;
    }
  }
}

TEST(PictureDecoderTest, PngKeepsStraightAlpha) {
  DecodedPicture picture;
  // A width of exactly the limit is accepted, while the refusal test above goes one past it.
  ASSERT_TRUE(DecodePicture(Png(kMaxPictureSide, 2), &picture));
  EXPECT_EQ(picture.width, kMaxPictureSide);
  ASSERT_EQ(picture.argb.size(), static_cast<size_t>(kMaxPictureSide) * 2);
  // The canvas keeps premultiplied pixels, so its colour may come back one step off.
  const uint32_t px = picture.argb[0];
  EXPECT_EQ(px >> 24, 0x80u);
  // Premultiplying rounds: green 0x66 is 102, stored at alpha 128 as 51, which converts back to
  // about 101.6. Three different channel values also reveal a swapped order.
  for (auto [shift, want] : {std::pair{16, 0x99}, std::pair{8, 0x66}, std::pair{0, 0x33}}) {
    EXPECT_NEAR(static_cast<int>((px >> shift) & 0xFF), want, 1);
  }
}

}  // namespace
