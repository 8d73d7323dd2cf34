// The fixtures are only as good as the writer: check that the image library reads back what it
// wrote, at every depth and at the odd sizes the tests rely on.
#include "support/ico_writer.h"
#include "support/test_util.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

namespace {

using namespace icotest;

// Owns the loaded bitmap and unloads it at the end of the scope, also when an ASSERT leaves the
// test early. Don't copy it: both copies would unload the same bitmap.
struct Loaded {
  FIBITMAP* dib = nullptr;
  ~Loaded() {
    if (dib) FreeImage_Unload(dib);
  }
};

// The memory stream reads straight from the caller's bytes, so they must live until the load is
// done. The bitmap has its own pixels and outlives the stream; the caller must unload it, and gets
// null when loading fails.
FIBITMAP* LoadPage(const std::vector<uint8_t>& bytes, int flags) {
  FIMEMORY* mem = FreeImage_OpenMemory(const_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()));
  FIBITMAP* dib = FreeImage_LoadFromMemory(FIF_ICO, mem, flags);
  FreeImage_CloseMemory(mem);
  return dib;
}

// 0xAARRGGBB of a pixel counted from the top row.
uint32_t PixelAt(FIBITMAP* dib, int x, int y) {
  RGBQUAD q{};
  unsigned row = FreeImage_GetHeight(dib) - 1 - y;
  // FreeImage_GetPixelColor doesn't handle palette images, so at 8 bits or less the colour is
  // looked up through the pixel's index.
  if (FreeImage_GetBPP(dib) <= 8) {
    BYTE index = 0;
    FreeImage_GetPixelIndex(dib, x, row, &index);
    q = FreeImage_GetPalette(dib)[index];
  } else {
    FreeImage_GetPixelColor(dib, x, row, &q);
  }
  // Only 32-bit images carry alpha here; the other depths count as opaque.
  uint32_t a = FreeImage_GetBPP(dib) == 32 ? q.rgbReserved : 0xFF;
  return (a << 24) | (q.rgbRed << 16) | (q.rgbGreen << 8) | q.rgbBlue;
}

File OneFrame(const Entry& e) {
  File f;
  f.entries.push_back(e);
  return f;
}

// A checkerboard with black at (0, 0) and white at (1, 0). Two colours fit even a 1-bit palette,
// so one picture serves each depth.
Image TwoColours(int w, int h) {
  Image img = SolidImage(w, h, 0xFF000000);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if ((x + y) % 2) img.At(x, y) = 0xFFFFFFFF;
  return img;
}

TEST(IcoWriterTest, EveryDepthReadsBackWithItsSizeDepthAndColours) {
  struct Case {
    int bitCount;
    bool png;
    int w, h;
  };
  // Odd widths bring in row padding: 33 pixels at 24 bits take 99 bytes, stored as 100.
  const Case cases[] = {{1, false, 3, 5},   {4, false, 7, 2},   {8, false, 16, 16},
                        {16, false, 5, 3},  {24, false, 33, 1}, {32, false, 256, 256},
                        {32, true, 256, 256}, {32, true, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bitCount << (c.png ? " png " : " bmp ") << c.w << "x" << c.h);
    Image img = TwoColours(c.w, c.h);
    File file;
    file.entries.push_back(c.png ? PngEntry(img) : BmpEntry(img, c.bitCount));
    // The directory has one byte for the width, so 256 is written as 0.
    EXPECT_EQ(file.entries[0].width, c.w == 256 ? 0 : c.w);
    std::vector<uint8_t> bytes = Serialize(file);
    Loaded l{LoadPage(bytes, 0)};
    ASSERT_NE(l.dib, nullptr);
    EXPECT_EQ(static_cast<int>(FreeImage_GetWidth(l.dib)), c.w);
    EXPECT_EQ(static_cast<int>(FreeImage_GetHeight(l.dib)), c.h);
    EXPECT_EQ(static_cast<int>(FreeImage_GetBPP(l.dib)), c.png ? 32 : c.bitCount);
    EXPECT_EQ(PixelAt(l.dib, 0, 0) & 0xFFFFFF, 0x000000u);
    // The 1 x 1 case has no second pixel to read.
    if (c.w > 1) {
      EXPECT_EQ(PixelAt(l.dib, 1, 0) & 0xFFFFFF, 0xFFFFFFu);
    }
  }
}

TEST(IcoWriterTest, TransparentPixelsSetMaskBitsThatTheLibraryAppliesAsAlpha) {
  Image img = SolidImage(8, 4, 0xFF102030);
  img.At(2, 1) = 0x00000000;
  Entry e = BmpEntry(img, 8);
  std::vector<uint8_t> bytes = Serialize(OneFrame(e));
  // ICO_MAKEALPHA makes the library turn the mask into the alpha channel of a 32-bit image, which
  // is how a mask bit becomes visible here.
  Loaded l{LoadPage(bytes, ICO_MAKEALPHA)};
  ASSERT_NE(l.dib, nullptr);
  ASSERT_EQ(FreeImage_GetBPP(l.dib), 32u);
  EXPECT_EQ(PixelAt(l.dib, 2, 1) >> 24, 0u);
  EXPECT_EQ(PixelAt(l.dib, 3, 1), 0xFF102030u);

  Entry opaque = BmpEntry(img, 8, /*opaqueMask=*/true);
  // The mask ends the entry: 8 pixels need one byte, padded to 4, for each of 4 rows, so 16 bytes.
  // With opaqueMask they stay 0 although pixel (2, 1) is transparent.
  std::vector<uint8_t> mask(opaque.data.end() - 4 * 4, opaque.data.end());
  EXPECT_EQ(mask, std::vector<uint8_t>(16, 0));
}

TEST(IcoWriterTest, BreakHooksChangeOnlyWhatTheyName) {
  Entry a = BmpEntry(SolidImage(2, 2, 0xFF00FF00), 24);
  Entry b = PngEntry(SolidImage(3, 3, 0xFF0000FF));
  File file;
  file.entries = {a, b};
  std::vector<uint8_t> good = Serialize(file);
  ASSERT_EQ(good.size(), DirectoryEnd(2) + a.data.size() + b.data.size());
  EXPECT_EQ(good[4], 2);
  // Byte 34 is the offset field of the second entry: 6 for the header, 16 for the first entry, 12
  // into the next. The expected value is 38 + 64 = 102, which fits in the one byte compared.
  EXPECT_EQ(good[6 + 16 + 12], DirectoryEnd(2) + a.data.size());  // second offset, low byte

  file.countOverride = 7;
  file.entries[1].offsetOverride = 3;
  file.entries[0].sizeOverride = 99;
  // The cut at 30 falls inside the second directory entry, which starts at byte 22, so the count
  // and the first entry's size can still be read.
  file.truncateTo = 30;
  std::vector<uint8_t> bad = Serialize(file);
  ASSERT_EQ(bad.size(), 30u);
  EXPECT_EQ(bad[4], 7);
  EXPECT_EQ(bad[6 + 8], 99);
  std::vector<uint8_t> head(good.begin(), good.begin() + 4);
  EXPECT_EQ(std::vector<uint8_t>(bad.begin(), bad.begin() + 4), head);

  // The same value is written in both byte orders at one place: little-endian puts 04 first,
  // big-endian, as PNG uses, puts 01 first.
  PutLE32(b.data, kPngIhdrWidth, 0x01020304);
  EXPECT_EQ(b.data[kPngIhdrWidth], 0x04);
  PutBE32(b.data, kPngIhdrWidth, 0x01020304);
  EXPECT_EQ(b.data[kPngIhdrWidth], 0x01);
}

TEST(TempDirTest, FolderIsPrivateAndRemovedWithItsContents) {
  std::string path;
  {
    testutil::TempDir a, b;
    EXPECT_NE(a.path(), b.path());
    EXPECT_EQ(a.path().back(), '/');
    path = a.path();
    ASSERT_TRUE(testutil::WriteFileText(a.File("x.txt"), "hi"));
    EXPECT_EQ(testutil::ReadFileText(a.File("x.txt")), "hi");
  }
  // Both folders are gone after the inner block, so reading gives nothing and writing fails for
  // want of the folder.
  EXPECT_TRUE(testutil::ReadFileBytes(path + "x.txt").empty());
  EXPECT_FALSE(testutil::WriteFileText(path + "x.txt", "gone"));
}

}  // namespace
