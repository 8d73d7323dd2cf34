/*
 * Saves small images with known pixels through the exact-palette BMP writer and the DevIL writer,
 * then reads the files back to compare header fields, channels, colours and orientation. BMP
 * headers are read byte by byte, and RLE8 data goes through a decoder of the tests' own. The DevIL
 * cases read back with DevIL, FreeImage or both, and also watch the temporary path, which must be
 * gone after success and failure alike. The BMP writer takes its compression from the shared
 * gJob.target.saveFlags, so tests set that before saving.
 */
#include "core/app_settings.h"
#include "core/bmp_exact_palette.h"
#include "core/conversion_job.h"
#include "core/devil_writer.h"
#include "core/output_formats.h"
#include "pipeline_images.h"
#include "platform/file_system.h"
#include "support/test_util.h"

#include <IL/il.h>
#include <IL/ilu.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using pipeline_test::MakeImage;
using pipeline_test::PixelAt;

// Reads a little-endian value by starting at its highest byte. The cast keeps bytes of 0x80 and
// above from being sign-extended, and at + 3 must lie inside the data.
uint32_t U32At(const std::string& data, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(data[at + i]);
  return v;
}

// The pixel indices of an RLE8 stream, bottom row first (the library cannot read RLE8 back).
bool DecodeRle8(const std::string& data, size_t at, int width, int height,
                std::vector<uint8_t>* pixels) {
  // Pixels that the stream skips stay at index 0.
  pixels->assign(static_cast<size_t>(width) * height, 0);
  int x = 0;
  int y = 0;
  while (at + 1 < data.size()) {
    const uint8_t count = static_cast<uint8_t>(data[at]);
    const uint8_t value = static_cast<uint8_t>(data[at + 1]);
    at += 2;
    // A pair with a count is a run: 5, 2 puts index 2 into five pixels. A count of 0 makes the
    // second byte a command instead.
    if (count > 0) {
      for (int i = 0; i < count; ++i, ++x) {
        if (x >= width || y >= height) return false;
        (*pixels)[static_cast<size_t>(y) * width + x] = value;
      }
    } else if (value == 0) {
      x = 0;
      ++y;
    } else if (value == 1) {
      // The end marker is the one way to succeed; a stream that stops without it is rejected at
      // the bottom.
      return true;
    } else if (value == 2) {
      // A jump moves right and up by the next two bytes without writing pixels. The bounds are
      // checked at the next write.
      if (at + 1 >= data.size()) return false;
      x += static_cast<uint8_t>(data[at]);
      y += static_cast<uint8_t>(data[at + 1]);
      at += 2;
    } else {
      // Values from 3 up announce that many literal indices.
      for (int i = 0; i < value; ++i, ++x) {
        if (x >= width || y >= height || at + i >= data.size()) return false;
        (*pixels)[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(data[at + i]);
      }
      // Literal runs are padded to an even length, so 3 indices take 4 bytes.
      at += value + (value & 1);
    }
  }
  return false;
}

class WritersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The target is shared between tests, and save flags left over from one would change what the
    // next one writes.
    gJob.target = OutputTarget{};
    ilInit();
    iluInit();
  }
  testutil::TempDir temp_;
  // Initialised from temp_, which must therefore stay declared above it.
  const std::string dir_ = temp_.path();
};

// An 8-bit image whose pixels use indices 0..colours-1, palette entry i = (i, 2i, 255 - i).
Bitmap PalettedImage(int width, int height, int colours) {
  Bitmap image(FreeImage_Allocate(width, height, 8));
  RGBQUAD* pal = FreeImage_GetPalette(image.get());
  // The whole palette is filled although the pixels may use just a part of it, so a writer has to
  // count the colours in use. Doubled green values wrap at 256: entry 200 gets 400 - 256 = 144.
  for (int i = 0; i < 256; ++i) {
    pal[i].rgbRed = static_cast<BYTE>(i);
    pal[i].rgbGreen = static_cast<BYTE>(2 * i);
    pal[i].rgbBlue = static_cast<BYTE>(255 - i);
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Indices run on across rows, so any image with at least as many pixels as colours uses the
      // full range. A 16 x 16 image reaches 256.
      BYTE index = static_cast<BYTE>((x + y * width) % colours);
      FreeImage_SetPixelIndex(image.get(), x, y, &index);
    }
  }
  return image;
}

TEST_F(WritersTest, CountUsedColorsReadsPixelsOnlyNotRowPadding) {
  struct Case {
    int width, colours, expected;
  };
  const Case cases[] = {{3, 1, 1}, {3, 2, 2}, {5, 16, 16}, {16, 256, 256}, {16, 200, 200}};
  for (const Case& c : cases) {
    Bitmap image = PalettedImage(c.width, 16, c.colours);
    const unsigned pitch = FreeImage_GetPitch(image.get());
    for (unsigned y = 0; y < 16; ++y) {
      BYTE* row = FreeImage_GetScanLine(image.get(), y);
      // Rows are padded to 4 bytes, so width 3 leaves one spare byte per row. Filling it with 255,
      // an index those pixels do not use, would raise the count if padding were read.
      for (unsigned x = c.width; x < pitch; ++x) row[x] = 255;
    }
    EXPECT_EQ(CountUsedColors(image.get()), c.expected) << c.width << " " << c.colours;
  }
  EXPECT_EQ(CountUsedColors(nullptr), 0);
}

TEST_F(WritersTest, ExactPaletteBmpHeaderTableAndPixels) {
  for (int rle : {0, 1}) {
    gJob.target.saveFlags = rle;
    const std::string path = dir_ + "exact" + std::to_string(rle) + ".bmp";
    Bitmap image = PalettedImage(9, 7, 16);
    ASSERT_TRUE(SaveBmpExactPalette(image.get(), path));
    std::string data;
    ASSERT_TRUE(ReadWholeFile(path, &data));
    // The checks below read at fixed offsets up to the end of the colour table, which needs these
    // 118 bytes.
    ASSERT_GE(data.size(), 118u);
    EXPECT_EQ(data.substr(0, 2), "BM");
    EXPECT_EQ(U32At(data, 2), data.size());
    EXPECT_EQ(U32At(data, 10), 118u);            // 14 + 40 + 16 * 4
    EXPECT_EQ(U32At(data, 14 + 16), static_cast<uint32_t>(rle));
    EXPECT_EQ(U32At(data, 14 + 20), data.size() - 118);
    EXPECT_EQ(U32At(data, 14 + 32), 16u);        // colours used
    EXPECT_EQ(U32At(data, 14 + 36), 16u);        // important colours
    // The table starts at 14 + 40 = 54 with four bytes per entry in the order blue, green, red,
    // reserved, so + 2 is red.
    EXPECT_EQ(static_cast<uint8_t>(data[54 + 4 * 15 + 2]), 15);  // red of entry 15
    if (!rle) {
      EXPECT_EQ(data.size(), 118u + 12u * 7u);  // rows padded to 12 bytes
    }

    if (rle) {
      // The decoder and FreeImage both count rows from the bottom, so the indices compare
      // directly.
      std::vector<uint8_t> pixels;
      ASSERT_TRUE(DecodeRle8(data, 118, 9, 7, &pixels));
      for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 9; ++x) {
          BYTE want = 0;
          FreeImage_GetPixelIndex(image.get(), x, y, &want);
          ASSERT_EQ(pixels[y * 9 + x], want) << x << "," << y;
        }
      }
      continue;
    }
    Bitmap back(FreeImage_Load(FIF_BMP, path.c_str(), 0));
    ASSERT_TRUE(back);
    EXPECT_EQ(FreeImage_GetWidth(back.get()), 9u);
    EXPECT_EQ(FreeImage_GetHeight(back.get()), 7u);
    EXPECT_EQ(FreeImage_GetBPP(back.get()), 8u);
    // Compares colours rather than indices, which tests the written table and the pixel data
    // together.
    for (int y = 0; y < 7; ++y) {
      for (int x = 0; x < 9; ++x) {
        const RGBQUAD want = PixelAt(image.get(), x, y);
        const RGBQUAD got = PixelAt(back.get(), x, y);
        ASSERT_EQ(got.rgbRed, want.rgbRed) << x << "," << y;
        ASSERT_EQ(got.rgbGreen, want.rgbGreen) << x << "," << y;
        ASSERT_EQ(got.rgbBlue, want.rgbBlue) << x << "," << y;
      }
    }
  }
}

TEST_F(WritersTest, ExactPaletteBmpHeaderNeverClaimsACompressionItDidNotWrite) {
  // Compression words other than RLE (the option words offer more for bmp) save plain pixels.
  for (int compression : {0, 2, 3, -1}) {
    gSettings.bmpCompression = compression;
    // Flags come from the setting through GetSaveFlags, so the test covers the mapping of the odd
    // values as well as the writer.
    gJob.target.saveFlags = GetSaveFlags("bmp");
    const std::string path = dir_ + "c.bmp";
    ASSERT_TRUE(SaveBmpExactPalette(PalettedImage(4, 4, 5).get(), path));
    std::string data;
    ASSERT_TRUE(ReadWholeFile(path, &data));
    EXPECT_EQ(U32At(data, 14 + 16), 0u) << compression;
    EXPECT_TRUE(Bitmap(FreeImage_Load(FIF_BMP, path.c_str(), 0))) << compression;
  }
  // This fixture does not save gSettings, so the field is put back by hand for the tests that
  // follow.
  gSettings.bmpCompression = 0;
}

TEST_F(WritersTest, ExactPaletteBmpRefusesWhatItCannotWrite) {
  EXPECT_FALSE(SaveBmpExactPalette(nullptr, dir_ + "a.bmp"));
  EXPECT_FALSE(SaveBmpExactPalette(MakeImage(4, 4, 24).get(), dir_ + "b.bmp"));
  // The folder does not exist, so the file cannot be opened although the image itself is fine.
  EXPECT_FALSE(SaveBmpExactPalette(PalettedImage(4, 4, 3).get(), dir_ + "none/c.bmp"));
  EXPECT_FALSE(PathExists(dir_ + "a.bmp"));
  EXPECT_FALSE(PathExists(dir_ + "b.bmp"));
}

// Top half red, bottom half blue, so an upside-down write shows.
Bitmap TwoColourImage(int width, int height, int bpp) {
  Bitmap image = MakeImage(width, height, bpp, 0x0000FF);
  RGBQUAD red{};
  red.rgbRed = 255;
  // Keeps the red half opaque in 32-bit images.
  red.rgbReserved = 255;
  for (int y = height / 2; y < height; ++y) {  // FreeImage rows count from the bottom
    for (int x = 0; x < width; ++x) FreeImage_SetPixelColor(image.get(), x, y, &red);
  }
  return image;
}

TEST_F(WritersTest, DevilWritesPsdDdsAndPcxWithTheirChannelsAndOrientation) {
  struct Case {
    const char* ext;
    ILenum type;
    int bpp;
    int channels;
  };
  const Case cases[] = {{"psd", IL_PSD, 32, 4}, {"dds", IL_DDS, 32, 4}, {"pcx", IL_PCX, 24, 3}};
  for (const Case& c : cases) {
    const std::string out = dir_ + "image." + c.ext;
    const std::string temp = dir_ + "glintrovetemp." + c.ext;
    Bitmap image = TwoColourImage(16, 8, c.bpp);
    ASSERT_EQ(SaveWithDevil(image.get(), static_cast<int32_t>(c.type), out, temp),
              DevilSaveResult::Saved)
        << c.ext;
    EXPECT_FALSE(PathExists(temp)) << c.ext;

    // DevIL reports the channels and mipmaps as stored. The pixels are checked through FreeImage
    // afterwards, so a row order that DevIL got wrong both when writing and reading would still
    // show.
    ILuint name = 0;
    ilGenImages(1, &name);
    ilBindImage(name);
    ASSERT_TRUE(ilLoad(c.type, out.c_str())) << c.ext;
    EXPECT_EQ(ilGetInteger(IL_IMAGE_WIDTH), 16) << c.ext;
    EXPECT_EQ(ilGetInteger(IL_IMAGE_HEIGHT), 8) << c.ext;
    EXPECT_EQ(ilGetInteger(IL_IMAGE_CHANNELS), c.channels) << c.ext;
    if (c.type == IL_DDS) {
      EXPECT_GT(ilGetInteger(IL_NUM_MIPMAPS), 0);
    }
    ilDeleteImages(1, &name);

    const FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(out.c_str(), 0);
    Bitmap back(FreeImage_Load(fif, out.c_str(), 0));
    ASSERT_TRUE(back) << c.ext;
    // Row 7 is the top one, as FreeImage counts from the bottom, and must be red.
    const RGBQUAD top = PixelAt(back.get(), 3, 7);
    const RGBQUAD bottom = PixelAt(back.get(), 3, 0);
    EXPECT_EQ(top.rgbRed, 255) << c.ext;
    EXPECT_EQ(top.rgbBlue, 0) << c.ext;
    EXPECT_EQ(bottom.rgbBlue, 255) << c.ext;
    EXPECT_EQ(bottom.rgbRed, 0) << c.ext;
  }
}

// A settings file can name a depth the format's list does not hold. Wider pixels must not
// overrun the writer's rows: deep and paletted images keep their colours in three channels, and
// float pixels, which have no 8-bit form without tone mapping, fail without writing anything.
TEST_F(WritersTest, DevilTakesOtherLayoutsAsThreeChannelsOrFails) {
  Bitmap deep(FreeImage_AllocateT(FIT_RGB16, 9, 5));
  Bitmap floats(FreeImage_AllocateT(FIT_RGBF, 9, 5));
  for (int y = 0; y < 5; ++y) {
    FIRGB16* d = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(deep.get(), y));
    FIRGBF* f = reinterpret_cast<FIRGBF*>(FreeImage_GetScanLine(floats.get(), y));
    for (int x = 0; x < 9; ++x) {
      // Full red in both layouts. The 16-bit value 65535 must arrive as 255 in the file.
      d[x] = FIRGB16{65535, 0, 0};
      f[x] = FIRGBF{1.0f, 0.0f, 0.0f};
    }
  }
  Bitmap paletted = MakeImage(9, 5, 8);
  FreeImage_GetPalette(paletted.get())[0] = RGBQUAD{0, 0, 255, 0};  // every pixel is index 0: red

  struct Case {
    const char* name;
    FIBITMAP* image;
    ILenum type;
    bool saved;
  };
  const Case cases[] = {{"deep.psd", deep.get(), IL_PSD, true},
                        {"paletted.pcx", paletted.get(), IL_PCX, true},
                        {"float.pcx", floats.get(), IL_PCX, false}};
  for (const Case& c : cases) {
    const std::string out = dir_ + c.name;
    const DevilSaveResult result =
        SaveWithDevil(c.image, static_cast<int32_t>(c.type), out, dir_ + "t.tmp");
    // Checked before the outcome is looked at, because the temporary file has to be gone in both
    // cases.
    EXPECT_FALSE(PathExists(dir_ + "t.tmp")) << c.name;
    if (!c.saved) {
      EXPECT_EQ(result, DevilSaveResult::Failed) << c.name;
      EXPECT_FALSE(PathExists(out)) << c.name;
      continue;
    }
    ASSERT_EQ(result, DevilSaveResult::Saved) << c.name;
    Bitmap back(FreeImage_Load(FreeImage_GetFileType(out.c_str(), 0), out.c_str(), 0));
    ASSERT_TRUE(back) << c.name;
    EXPECT_EQ(FreeImage_GetWidth(back.get()), 9u) << c.name;
    // The last pixel of the top row: a wrong row length or pixel size would shift colours most
    // visibly here.
    const RGBQUAD p = PixelAt(back.get(), 8, 4);
    EXPECT_EQ(p.rgbRed, 255) << c.name;
    EXPECT_EQ(p.rgbGreen, 0) << c.name;
    EXPECT_EQ(p.rgbBlue, 0) << c.name;
  }
}

TEST_F(WritersTest, DevilFailureKeepsTheExistingOutputAndLeavesNoTemporaryFile) {
  const std::string out = dir_ + "keep.psd";
  // Stands in for the result of an earlier run, which a failed save must leave as it was.
  ASSERT_TRUE(WriteWholeFile(out, "earlier output"));
  Bitmap image = MakeImage(8, 8, 32);
  // A temporary file that cannot be created makes the save fail.
  EXPECT_EQ(SaveWithDevil(image.get(), IL_PSD, out, dir_ + "missing/t.psd"),
            DevilSaveResult::Failed);
  std::string data;
  ASSERT_TRUE(ReadWholeFile(out, &data));
  EXPECT_EQ(data, "earlier output");
  EXPECT_EQ(SaveWithDevil(nullptr, IL_PSD, out, dir_ + "t.psd"), DevilSaveResult::Failed);
  EXPECT_FALSE(PathExists(dir_ + "t.psd"));

  // With the same output path and a usable temporary path the save goes through and replaces the
  // old content, so the failures above were not caused by the existing file.
  ASSERT_EQ(SaveWithDevil(image.get(), IL_PSD, out, dir_ + "t.psd"), DevilSaveResult::Saved);
  ASSERT_TRUE(ReadWholeFile(out, &data));
  EXPECT_NE(data, "earlier output");
  EXPECT_FALSE(PathExists(dir_ + "t.psd"));
}

}  // namespace
