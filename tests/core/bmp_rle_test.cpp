// RLE bmp output, read back by ImageMagick: every run and absolute stretch must land on the
// right pixels, the sizes in the headers must match, and the same image must give the same bytes.
#include "core/bitmap.h"
#include "core/bmp_exact_palette.h"
#include "core/bmp_rle.h"
#include "core/convert_files_thread.h"
#include "core/input_files.h"
#include "core/output_formats.h"
#include "queue_fixture.h"
#include "support/ico_writer.h"
#include "support/image_tools.h"
#include "support/test_util.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using imagetools::DifferingPixels;
using imagetools::HaveTool;
using imagetools::Quote;
using imagetools::RunCommand;

// Reads a little-endian value from its highest byte down: 36 04 00 00 gives 0x436, which is 1078.
// The cast keeps bytes from 0x80 up from being sign-extended where char is signed. The caller must
// make sure that four bytes exist at the offset.
uint32_t U32At(const std::string& data, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(data[at + i]);
  return v;
}

// The numbers stay zero when the file is unreadable or too short, so the size check in
// ExpectRle8Headers then fails.
struct Bmp {
  std::string bytes;
  uint32_t fileSize = 0, pixelOffset = 0, compression = 0, imageSize = 0;
};

Bmp ReadBmp(const std::string& path) {
  Bmp bmp;
  // 54 bytes are the 14-byte file header and the 40-byte info header, enough for the four reads
  // below.
  if (!ReadWholeFile(path, &bmp.bytes) || bmp.bytes.size() < 54) return bmp;
  bmp.fileSize = U32At(bmp.bytes, 2);
  bmp.pixelOffset = U32At(bmp.bytes, 10);
  bmp.compression = U32At(bmp.bytes, 14 + 16);
  bmp.imageSize = U32At(bmp.bytes, 14 + 20);
  return bmp;
}

// What a well-formed RLE8 file holds in its headers.
void ExpectRle8Headers(const Bmp& bmp) {
  // The two headers and the two-byte end marker make 56. This has to be an ASSERT, since substr
  // below would throw on a file shorter than two bytes; it leaves this helper, not the calling
  // test.
  ASSERT_GE(bmp.bytes.size(), 56u);
  EXPECT_EQ(bmp.fileSize, bmp.bytes.size());
  EXPECT_EQ(bmp.compression, 1u);
  // The size field counts everything after the palette, the end marker included.
  EXPECT_EQ(bmp.imageSize, bmp.bytes.size() - bmp.pixelOffset);
  // The length is given because the marker starts with a zero byte, which would otherwise end the
  // string.
  EXPECT_EQ(bmp.bytes.substr(bmp.bytes.size() - 2), std::string("\0\1", 2));  // end of bitmap
}

// The "bmp:" prefix picks ImageMagick's bmp reader whatever the file is called.
std::string Size(const std::string& path) {
  return RunCommand("identify -format '%wx%h' " + Quote("bmp:" + path));
}

// Index i is the colour (i, 255 - i, 37 i): no two indices look alike to the reader.
Bitmap IndexedImage(int width, int height, const std::function<int(int x, int y)>& index) {
  Bitmap image(FreeImage_Allocate(width, height, 8));
  RGBQUAD* palette = FreeImage_GetPalette(image.get());
  for (int i = 0; i < 256; ++i) {
    palette[i].rgbRed = static_cast<BYTE>(i);
    palette[i].rgbGreen = static_cast<BYTE>(255 - i);
    // The product wraps in the cast: index 7 gives 259, stored as 3.
    palette[i].rgbBlue = static_cast<BYTE>(i * 37);
  }
  for (int y = 0; y < height; ++y) {
    BYTE* row = FreeImage_GetScanLine(image.get(), y);
    // Patterns may return more than a byte holds: 299 * 3 + 2 = 899 is stored as 131.
    for (int x = 0; x < width; ++x) row[x] = static_cast<BYTE>(index(x, y) & 0xFF);
    // Padding that a coder reading past the width would show.
    for (unsigned x = width; x < FreeImage_GetPitch(image.get()); ++x) row[x] = 0xEE;
  }
  return image;
}

// A pattern with runs set must come out smaller than its padded plain rows. The others make no
// claim about size, because stretches without runs carry overhead.
struct Pattern {
  const char* name;
  int width, height;
  std::function<int(int, int)> index;
  bool runs;  // coded smaller than the plain pixels
};

// The widths sit around the limits of RLE8. A count is one byte, so 255 equal pixels fit one run,
// 256 need two and 600 need three (255 + 255 + 90). An absolute stretch has at least three pixels,
// as the counts 0 to 2 are escape codes, and an odd one is padded to an even length.
const Pattern kPatterns[] = {
    {"one colour", 16, 16, [](int, int) { return 7; }, true},
    {"no runs", 17, 5, [](int x, int y) { return x * 7 + y * 3; }, false},
    {"width 1", 1, 9, [](int, int y) { return y; }, false},
    {"width 2, differing", 2, 3, [](int x, int y) { return x + y; }, false},
    {"width 3, no runs", 3, 4, [](int x, int y) { return x * 5 + y; }, false},
    {"odd stretch needs padding", 7, 3, [](int x, int y) { return x * 11 + y; }, false},
    {"runs of two", 20, 4, [](int x, int y) { return x / 2 + y; }, false},
    {"row ends in a run", 13, 6, [](int x, int y) { return x < 8 ? x + y : 200; }, true},
    {"row starts with a run", 13, 6, [](int x, int y) { return x < 5 ? 9 : x * 3 + y; }, true},
    {"stretch then run of two", 9, 2, [](int x, int) { return x < 7 ? x : 99; }, false},
    {"run of 255", 255, 3, [](int, int y) { return y; }, true},
    {"run of 256 splits", 256, 3, [](int, int y) { return 40 + y; }, true},
    {"run of 600 splits", 600, 2, [](int, int) { return 1; }, true},
    {"255 without runs", 255, 2, [](int x, int y) { return x + y; }, false},
    {"257 without runs", 257, 2, [](int x, int y) { return x + y; }, false},
    {"300 without runs", 300, 3, [](int x, int y) { return x * 3 + y; }, false},
    {"mixed", 61, 7,
     [](int x, int y) {
       // Unsigned arithmetic, so the products wrap in a defined way and the picture is the same on
       // each run. Where h divides by 5 a pixel takes an index from 0 to 3, which breaks up the
       // six-pixel runs of the next line at irregular places.
       const unsigned h = static_cast<unsigned>(x * 2654435761u + y * 40503u) >> 13;
       return (h % 5 == 0) ? static_cast<int>(h % 4) : (x / 6) * 10 + y;
     },
     true},
    {"index 0 and 1 everywhere", 31, 5, [](int x, int y) { return (x + y) % 2; }, false},
};

class BmpRleTest : public QueueTest {
 protected:
  void SetUp() override {
    QueueTest::SetUp();
    // A skip in SetUp keeps the test body from running, so the tests can count on both tools.
    if (!HaveTool("identify") || !HaveTool("compare")) GTEST_SKIP() << "ImageMagick is not installed";
  }
  testutil::TempDir dir_;
};

TEST_F(BmpRleTest, EveryPatternReadsBackPixelExactWithTrueSizes) {
  for (const Pattern& p : kPatterns) {
    SCOPED_TRACE(p.name);
    Bitmap image = IndexedImage(p.width, p.height, p.index);
    const std::string plain = dir_.File("plain.bmp");
    const std::string rle = dir_.File("rle.bmp");
    const std::string exact = dir_.File("exact.bmp");
    // The library's uncompressed file is the reference that both coded files are compared with.
    ASSERT_TRUE(FreeImage_Save(FIF_BMP, image.get(), plain.c_str(), 0));
    ASSERT_TRUE(SaveBmpFile(image.get(), BMP_SAVE_RLE, rle));
    // SaveBmpExactPalette takes no flags argument, so the RLE flag goes into the job's target
    // before the call.
    gJob.target.saveFlags = BMP_SAVE_RLE;
    ASSERT_TRUE(SaveBmpExactPalette(image.get(), exact));

    const std::string size = std::to_string(p.width) + "x" + std::to_string(p.height);
    for (const std::string& path : {rle, exact}) {
      SCOPED_TRACE(path);
      const Bmp bmp = ReadBmp(path);
      ExpectRle8Headers(bmp);
      EXPECT_EQ(Size(path), size);
      EXPECT_EQ(DifferingPixels("bmp:" + path, "bmp:" + plain), 0);
    }
    const Bmp coded = ReadBmp(rle);
    // Plain rows are padded to four bytes: 17 pixels take 20, so five rows take 100.
    const uint32_t plainPixels = ((p.width + 3) / 4 * 4) * p.height;
    if (p.runs) {
      EXPECT_LT(coded.imageSize, plainPixels);
    }

    // The same image, written again after other allocations, gives the same bytes.
    Bitmap other = IndexedImage(p.width + 5, p.height + 1, [](int x, int y) { return x ^ y; });
    ASSERT_TRUE(SaveBmpFile(other.get(), BMP_SAVE_RLE, dir_.File("other.bmp")));
    ASSERT_TRUE(SaveBmpFile(image.get(), BMP_SAVE_RLE, dir_.File("again.bmp")));
    EXPECT_EQ(ReadBmp(dir_.File("again.bmp")).bytes, coded.bytes);
  }
}

TEST_F(BmpRleTest, OnlyEightBitImagesAreCodedAndTheRestIsTheLibrarysFile) {
  Bitmap eight = IndexedImage(5, 5, [](int x, int) { return x; });
  EXPECT_TRUE(BmpNeedsOwnRle8(eight.get(), BMP_SAVE_RLE));
  EXPECT_FALSE(BmpNeedsOwnRle8(eight.get(), 0));
  EXPECT_FALSE(BmpNeedsOwnRle8(nullptr, BMP_SAVE_RLE));
  // For these depths the check says no and the encoder returns an empty result.
  for (int bpp : {1, 4, 24, 32}) {
    SCOPED_TRACE(bpp);
    Bitmap image(FreeImage_Allocate(6, 3, bpp));
    EXPECT_FALSE(BmpNeedsOwnRle8(image.get(), BMP_SAVE_RLE));
    EXPECT_TRUE(EncodeRle8(image.get()).empty());
  }
  // Without RLE the buffer is the library's own uncompressed file.
  std::string buffer;
  ASSERT_TRUE(SaveBmpToBuffer(eight.get(), 0, &buffer));
  const std::string plain = dir_.File("p.bmp");
  ASSERT_TRUE(FreeImage_Save(FIF_BMP, eight.get(), plain.c_str(), 0));
  EXPECT_EQ(ReadBmp(plain).bytes, buffer);
  EXPECT_FALSE(SaveBmpToBuffer(nullptr, BMP_SAVE_RLE, &buffer));
  // The folder "missing" does not exist, so the file cannot be created and the save must report
  // it.
  EXPECT_FALSE(SaveBmpFile(eight.get(), BMP_SAVE_RLE, dir_.File("missing/x.bmp")));
}

// Under the worker: an icon of an 8-bit page 33 px wide, a 256 px wide one and a 32-bit page
// quantised to 8 bits, converted with RLE and without, twice.
TEST_F(BmpRleTest, WorkerCountsRleFilesConvertedAndTheyMatchThePlainOnes) {
  std::vector<uint32_t> palette;
  for (int i = 0; i < 256; ++i) palette.push_back(static_cast<uint32_t>(i * 0x010305));
  auto indices = [](int w, int h) {
    std::vector<uint8_t> out;
    for (int y = 0; y < h; ++y) {
      // The left half repeats the row number and the right half steps by 7, so a row holds both a
      // run and an absolute stretch.
      for (int x = 0; x < w; ++x) out.push_back(static_cast<uint8_t>(x < w / 2 ? y : x * 7 + y));
    }
    return out;
  };
  const std::string icon = dir_.File("in/mixed.ico");
  ASSERT_TRUE(MakeFolder(dir_.File("in/")));
  ASSERT_TRUE(icotest::WriteIco(
      icon, {icotest::PalettedEntry(33, 9, 8, palette, indices(33, 9)),
             icotest::PalettedEntry(256, 4, 8, palette, indices(256, 4)),
             icotest::BmpEntry(icotest::SampleArt(48, 48), 32, true)}));

  // Runs one whole conversion with its own settings and folder, so that two runs can be compared
  // file by file.
  auto convert = [&](const std::string& folder, int bpp, int compression, int table) {
    gSettings.bmpCompression = compression;
    gSettings.bmpColorTable = table;
    *OutputBppSetting(gSettings, "bmp") = bpp;
    gJob.outputFolder = dir_.File(folder + "/");
    EXPECT_TRUE(MakeFolder(gJob.outputFolder));
    EXPECT_TRUE(FillOutputTarget("bmp", gJob.target));
    // Emptied so that the queue holds this icon alone and the expected count stays at 1.
    InputFileMap.Clear();
    EXPECT_TRUE(AddInputFile(icon));
    ResetProgressResult();
    // The worker's result counts input files, so three written pages still give 1.
    EXPECT_EQ(RunWorker(ConvertFilesThread, WorkerKind::Conversion), 1) << folder;
    return gJob.outputFolder;
  };

  for (int table : {0, 1}) {
    SCOPED_TRACE(table ? "exact table" : "full table");
    const std::string t = std::to_string(table);
    const std::string plain = convert("plain" + t, 8, 0, table);
    const std::string first = convert("rle" + t, 8, 1, table);
    const std::string second = convert("again" + t, 8, 1, table);
    for (int page = 1; page <= 3; ++page) {
      const std::string name = "mixed[" + std::to_string(page) + "].bmp";
      SCOPED_TRACE(name);
      const Bmp bmp = ReadBmp(first + name);
      ExpectRle8Headers(bmp);
      EXPECT_EQ(DifferingPixels("bmp:" + first + name, "bmp:" + plain + name), 0);
      // A second run must give the same bytes, not merely the same picture.
      EXPECT_EQ(ReadBmp(second + name).bytes, bmp.bytes);
    }
    // The second page is 256 pixels wide, a width that a one-byte field could not hold.
    EXPECT_EQ(Size(first + "mixed[2].bmp"), "256x4");
  }

  // The library codes no other depth: RLE asked at 4 or 24 bits writes the plain file.
  for (int bpp : {4, 24}) {
    SCOPED_TRACE(bpp);
    const std::string b = std::to_string(bpp);
    const std::string plain = convert("p" + b, bpp, 0, 0);
    const std::string rle = convert("r" + b, bpp, 1, 0);
    for (int page = 1; page <= 3; ++page) {
      const std::string name = "mixed[" + std::to_string(page) + "].bmp";
      EXPECT_EQ(ReadBmp(rle + name).bytes, ReadBmp(plain + name).bytes) << name;
      // Compression 0 marks uncompressed pixels, so the RLE request had no effect at this depth.
      EXPECT_EQ(ReadBmp(rle + name).compression, 0u) << name;
    }
  }
  // The queue is global, so it is left empty for whatever runs next.
  InputFileMap.Clear();
}

}  // namespace
