// The png writer against the image library's own png writer (same file, or the same pixels and
// chunks with stored rows unfiltered) and through two readers, libpng's and ImageMagick's.
#include "platform/png_writer.h"

#include <FreeImage.h>
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/image_tools.h"
#include "support/test_util.h"

namespace {

struct Unloader {
  void operator()(FIBITMAP* image) const { FreeImage_Unload(image); }
};
using Image = std::unique_ptr<FIBITMAP, Unloader>;

// A pixel as the readers return it: 16 bits a channel, 8-bit values scaled by 257.
struct Rgba16 {
  uint16_t r, g, b, a;
  bool operator==(const Rgba16&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rgba16& p) {
  return out << "(" << p.r << "," << p.g << "," << p.b << "," << p.a << ")";
}

// ---- the pictures --------------------------------------------------------------------------

// Changes from pixel to pixel and from row to row, so each row filter would find something.
uint8_t Wave(unsigned x, unsigned y, unsigned salt) {
  return static_cast<uint8_t>((x * 37 + y * 11 + ((x * y) >> 2) + salt * 53) & 0xFF);
}

void FillIndices(FIBITMAP* image, unsigned colours) {
  for (unsigned y = 0; y < FreeImage_GetHeight(image); ++y) {
    for (unsigned x = 0; x < FreeImage_GetWidth(image); ++x) {
      BYTE index = static_cast<BYTE>(Wave(x, y, 0) % colours);
      FreeImage_SetPixelIndex(image, x, y, &index);
    }
  }
}

// Palette entry i: a grey ramp, the ramp turned over, or colours.
enum class Ramp { Grey, Inverted, Colour };

Image Indexed(unsigned bpp, Ramp ramp, int transparentEntries = 0) {
  Image image(FreeImage_Allocate(13, 9, static_cast<int>(bpp)));
  const unsigned colours = 1u << bpp;
  RGBQUAD* pal = FreeImage_GetPalette(image.get());
  for (unsigned i = 0; i < colours; ++i) {
    const BYTE level = static_cast<BYTE>(i * 255 / (colours - 1));
    const BYTE grey = ramp == Ramp::Inverted ? static_cast<BYTE>(255 - level) : level;
    pal[i].rgbRed = ramp == Ramp::Colour ? static_cast<BYTE>(i * 7) : grey;
    pal[i].rgbGreen = ramp == Ramp::Colour ? static_cast<BYTE>(255 - i) : grey;
    pal[i].rgbBlue = ramp == Ramp::Colour ? static_cast<BYTE>(i * 91) : grey;
  }
  FillIndices(image.get(), colours);
  if (transparentEntries > 0) {
    std::vector<BYTE> alpha(static_cast<size_t>(transparentEntries));
    for (int i = 0; i < transparentEntries; ++i) alpha[i] = static_cast<BYTE>(i * 97);
    FreeImage_SetTransparencyTable(image.get(), alpha.data(), transparentEntries);
  }
  return image;
}

// 24 or 32 bits; at 32 bits alpha varies unless opaque.
Image TrueColour(unsigned bpp, bool opaque = false) {
  Image image(FreeImage_Allocate(11, 7, static_cast<int>(bpp)));
  const unsigned step = bpp / 8;
  for (unsigned y = 0; y < 7; ++y) {
    BYTE* row = FreeImage_GetScanLine(image.get(), static_cast<int>(y));
    for (unsigned x = 0; x < 11; ++x) {
      row[x * step + FI_RGBA_RED] = Wave(x, y, 1);
      row[x * step + FI_RGBA_GREEN] = Wave(x, y, 2);
      row[x * step + FI_RGBA_BLUE] = Wave(x, y, 3);
      if (bpp == 32) row[x * step + FI_RGBA_ALPHA] = opaque ? 255 : Wave(x, y, 4);
    }
  }
  return image;
}

Image Wide(FREE_IMAGE_TYPE type) {
  const int bpp = type == FIT_UINT16 ? 16 : type == FIT_RGB16 ? 48 : 64;
  Image image(FreeImage_AllocateT(type, 10, 6, bpp));
  for (unsigned y = 0; y < 6; ++y) {
    auto* row = reinterpret_cast<uint16_t*>(FreeImage_GetScanLine(image.get(), static_cast<int>(y)));
    const unsigned channels = static_cast<unsigned>(bpp / 16);
    for (unsigned x = 0; x < 10 * channels; ++x) {
      row[x] = static_cast<uint16_t>(Wave(x, y, 5) << 8 | Wave(x, y, 6));
    }
  }
  return image;
}

// A colour profile libpng accepts: a header and an empty tag table.
std::vector<uint8_t> SmallestRgbProfile() {
  std::vector<uint8_t> profile(132, 0);
  auto put = [&](size_t at, const char* text) { std::memcpy(&profile[at], text, 4); };
  profile[3] = 132;   // size, big-endian
  profile[8] = 0x02;  // version 2.1
  profile[9] = 0x10;
  put(12, "mntr");
  put(16, "RGB ");
  put(20, "XYZ ");
  put(36, "acsp");
  const uint8_t d50[12] = {0, 0, 0xF6, 0xD6, 0, 1, 0, 0, 0, 0, 0xD3, 0x2D};
  std::memcpy(&profile[68], d50, sizeof d50);
  return profile;
}

// Everything the library writes beside the pixels: resolution, background, ICC profile,
// comments, the XMP packet and the Exif time.
Image WithAncillaries() {
  Image image = Indexed(8, Ramp::Colour, 40);
  FreeImage_SetDotsPerMeterX(image.get(), 3780);
  FreeImage_SetDotsPerMeterY(image.get(), 2835);
  RGBQUAD background{10, 20, 30, 7};
  FreeImage_SetBackgroundColor(image.get(), &background);
  std::vector<uint8_t> profile = SmallestRgbProfile();
  FreeImage_CreateICCProfile(image.get(), profile.data(), static_cast<long>(profile.size()));
  auto text = [&](FREE_IMAGE_MDMODEL model, const char* key, const char* value) {
    FITAG* tag = FreeImage_CreateTag();
    FreeImage_SetTagKey(tag, key);
    FreeImage_SetTagType(tag, FIDT_ASCII);
    FreeImage_SetTagLength(tag, static_cast<DWORD>(std::strlen(value) + 1));
    FreeImage_SetTagCount(tag, static_cast<DWORD>(std::strlen(value) + 1));
    FreeImage_SetTagValue(tag, value);
    FreeImage_SetMetadata(model, image.get(), key, tag);
    FreeImage_DeleteTag(tag);
  };
  text(FIMD_COMMENTS, "Title", "a test page");
  text(FIMD_COMMENTS, "Author", "nobody");
  text(FIMD_XMP, "XMLPacket", "<x:xmpmeta xmlns:x='adobe:ns:meta/'/>");
  text(FIMD_EXIF_MAIN, "DateTime", "2024:02:29 13:45:07");
  return image;
}

// An image without resolution writes no pHYs.
Image WithoutResolution() {
  Image image = TrueColour(24);
  FreeImage_SetDotsPerMeterX(image.get(), 0);
  FreeImage_SetDotsPerMeterY(image.get(), 0);
  return image;
}

struct Picture {
  const char* name;
  std::function<Image()> make;
};

const Picture kPictures[] = {
    {"1-bit grey", [] { return Indexed(1, Ramp::Grey); }},
    {"1-bit inverted grey", [] { return Indexed(1, Ramp::Inverted); }},
    {"1-bit palette with transparency", [] { return Indexed(1, Ramp::Colour, 2); }},
    {"4-bit grey", [] { return Indexed(4, Ramp::Grey); }},
    {"4-bit transparent grey", [] { return Indexed(4, Ramp::Grey, 5); }},
    {"4-bit palette with transparency", [] { return Indexed(4, Ramp::Colour, 16); }},
    {"8-bit grey", [] { return Indexed(8, Ramp::Grey); }},
    {"8-bit inverted grey", [] { return Indexed(8, Ramp::Inverted); }},
    {"8-bit palette", [] { return Indexed(8, Ramp::Colour); }},
    {"8-bit palette with transparency", [] { return Indexed(8, Ramp::Colour, 200); }},
    {"24-bit", [] { return TrueColour(24); }},
    {"32-bit with alpha", [] { return TrueColour(32); }},
    {"32-bit opaque", [] { return TrueColour(32, true); }},
    {"16-bit grey", [] { return Wide(FIT_UINT16); }},
    {"48-bit", [] { return Wide(FIT_RGB16); }},
    {"64-bit", [] { return Wide(FIT_RGBA16); }},
    {"ancillary chunks", WithAncillaries},
    {"no resolution", WithoutResolution},
};

struct Level {
  const char* name;
  int flags;
  bool stored;
};

const Level kLevels[] = {
    {"stored", PNG_Z_NO_COMPRESSION, true},
    {"zlib 1", PNG_Z_BEST_SPEED, false},
    // libpng's own PNG_Z_DEFAULT_COMPRESSION (-1) hides the image library's (6).
    {"zlib 6", 6, false},
    {"zlib 9", PNG_Z_BEST_COMPRESSION, false},
    {"library default", PNG_DEFAULT, false},
};

// ---- reading the files back ----------------------------------------------------------------

uint32_t BigEndian32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
         static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// The file's chunks: every chunk but IDAT whole, and the IDAT data joined into one stream.
struct Chunks {
  std::vector<std::vector<uint8_t>> others;
  std::vector<uint8_t> imageData;
  bool wellFormed = false;
};

Chunks SplitChunks(const std::vector<uint8_t>& file) {
  Chunks chunks;
  size_t at = 8;
  while (at + 12 <= file.size()) {
    const uint32_t length = BigEndian32(&file[at]);
    if (at + 12 + length > file.size()) return chunks;
    if (std::memcmp(&file[at + 4], "IDAT", 4) == 0) {
      chunks.imageData.insert(chunks.imageData.end(), file.begin() + at + 8,
                              file.begin() + at + 8 + length);
    } else {
      chunks.others.emplace_back(file.begin() + at, file.begin() + at + 12 + length);
    }
    at += 12 + length;
  }
  chunks.wellFormed = at == file.size();
  return chunks;
}

std::vector<uint8_t> Inflate(const std::vector<uint8_t>& stream) {
  std::vector<uint8_t> out(1 << 20);
  uLongf size = out.size();
  if (uncompress(out.data(), &size, stream.data(), stream.size()) != Z_OK) return {};
  out.resize(size);
  return out;
}

// The filter byte of every row of every pass, read from the inflated image data.
std::vector<uint8_t> FilterBytes(const std::vector<uint8_t>& data, uint32_t width, uint32_t height,
                                 int pixelBits, bool interlaced) {
  std::vector<uint8_t> filters;
  size_t at = 0;
  for (int pass = 0; pass < (interlaced ? 7 : 1); ++pass) {
    const uint32_t columns = interlaced ? PNG_PASS_COLS(width, pass) : width;
    const uint32_t rows = interlaced ? PNG_PASS_ROWS(height, pass) : height;
    if (columns == 0) continue;
    for (uint32_t y = 0; y < rows && at < data.size(); ++y) {
      filters.push_back(data[at]);
      at += 1 + (static_cast<size_t>(columns) * pixelBits + 7) / 8;
    }
  }
  return filters;
}

struct Header {
  uint32_t width = 0, height = 0;
  int bitDepth = 0, colourType = 0, interlace = 0, channels = 0;
};

// Runs read over the file under libpng's error jump: false when the file cannot be opened or
// libpng gives up on it. read keeps what it fills outside itself, since a jump skips its locals.
template <typename Read>
bool ReadPng(const std::string& path, Read read) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  volatile bool ok = false;
  if (!setjmp(png_jmpbuf(png))) {
    png_init_io(png, file);
    read(png, info);
    ok = true;
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return ok;
}

// libpng's reading of the file as stored (no transformations): header and raw rows.
bool ReadRaw(const std::string& path, Header* header, std::vector<uint8_t>* rows) {
  rows->clear();
  return ReadPng(path, [&](png_structp png, png_infop info) {
    png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    int compression, filter;
    png_get_IHDR(png, info, &header->width, &header->height, &header->bitDepth,
                 &header->colourType, &header->interlace, &compression, &filter);
    header->channels = png_get_channels(png, info);
    png_bytepp lines = png_get_rows(png, info);
    const size_t bytes = png_get_rowbytes(png, info);
    // libpng leaves the unused low bits of a row's last byte as its buffer had them.
    const unsigned usedBits = (header->width * header->bitDepth * header->channels) % 8;
    const uint8_t lastMask = usedBits == 0 ? 0xFF : static_cast<uint8_t>(0xFF << (8 - usedBits));
    for (uint32_t y = 0; y < header->height; ++y) {
      rows->insert(rows->end(), lines[y], lines[y] + bytes);
      rows->back() &= lastMask;
    }
  });
}

// libpng's reading turned into RGBA at 16 bits, top row first.
bool ReadWithLibpng(const std::string& path, std::vector<Rgba16>* pixels) {
  bool wide = false;
  std::vector<uint8_t> data;
  std::vector<png_bytep> rows;
  const bool read = ReadPng(path, [&](png_structp png, png_infop info) {
    png_read_info(png, info);
    wide = png_get_bit_depth(png, info) == 16;
    png_set_expand(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFFFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const size_t bytes = png_get_rowbytes(png, info);
    data.resize(png_get_image_height(png, info) * bytes);
    for (size_t at = 0; at < data.size(); at += bytes) rows.push_back(data.data() + at);
    png_read_image(png, rows.data());
  });
  if (!read) return false;
  pixels->clear();
  const size_t step = wide ? 8 : 4;
  for (size_t i = 0; i + step <= data.size(); i += step) {
    uint16_t c[4];
    for (size_t k = 0; k < 4; ++k) {
      c[k] = wide ? static_cast<uint16_t>(data[i + 2 * k] << 8 | data[i + 2 * k + 1])
                  : static_cast<uint16_t>(data[i + k] * 257);
    }
    pixels->push_back({c[0], c[1], c[2], c[3]});
  }
  return true;
}

// ImageMagick's reading as 16-bit RGBA, top row first.
bool ReadWithMagick(const std::string& path, std::vector<Rgba16>* pixels) {
  const std::string raw = imagetools::RunCommand(
      "convert " + imagetools::Quote("png:" + path) + " -depth 16 -endian MSB rgba:-");
  if (raw.empty() || raw.size() % 8 != 0) return false;
  pixels->clear();
  const auto* p = reinterpret_cast<const uint8_t*>(raw.data());
  for (size_t i = 0; i < raw.size(); i += 8) {
    auto at = [&](int k) { return static_cast<uint16_t>(p[i + 2 * k] << 8 | p[i + 2 * k + 1]); };
    pixels->push_back({at(0), at(1), at(2), at(3)});
  }
  return true;
}

// What the page shows, straight from its memory, top row first.
std::vector<Rgba16> Expected(FIBITMAP* image) {
  std::vector<Rgba16> pixels;
  const unsigned width = FreeImage_GetWidth(image);
  const unsigned height = FreeImage_GetHeight(image);
  const FREE_IMAGE_TYPE type = FreeImage_GetImageType(image);
  const unsigned bpp = FreeImage_GetBPP(image);
  for (unsigned y = height; y-- > 0;) {
    const BYTE* row = FreeImage_GetScanLine(image, static_cast<int>(y));
    const auto* wide = reinterpret_cast<const uint16_t*>(row);
    for (unsigned x = 0; x < width; ++x) {
      if (type == FIT_UINT16) {
        pixels.push_back({wide[x], wide[x], wide[x], 0xFFFF});
      } else if (type == FIT_RGB16) {
        pixels.push_back({wide[3 * x], wide[3 * x + 1], wide[3 * x + 2], 0xFFFF});
      } else if (type == FIT_RGBA16) {
        pixels.push_back({wide[4 * x], wide[4 * x + 1], wide[4 * x + 2], wide[4 * x + 3]});
      } else if (bpp <= 8) {
        BYTE index = 0;
        FreeImage_GetPixelIndex(image, x, y, &index);
        const RGBQUAD c = FreeImage_GetPalette(image)[index];
        const int count = FreeImage_GetTransparencyCount(image);
        const BYTE alpha = index < count ? FreeImage_GetTransparencyTable(image)[index] : 255;
        pixels.push_back({static_cast<uint16_t>(c.rgbRed * 257), static_cast<uint16_t>(c.rgbGreen * 257),
                          static_cast<uint16_t>(c.rgbBlue * 257), static_cast<uint16_t>(alpha * 257)});
      } else {
        const BYTE* p = row + x * (bpp / 8);
        const BYTE alpha = bpp == 32 ? p[FI_RGBA_ALPHA] : 255;
        pixels.push_back({static_cast<uint16_t>(p[FI_RGBA_RED] * 257),
                          static_cast<uint16_t>(p[FI_RGBA_GREEN] * 257),
                          static_cast<uint16_t>(p[FI_RGBA_BLUE] * 257), static_cast<uint16_t>(alpha * 257)});
      }
    }
  }
  return pixels;
}

class PngWriterTest : public ::testing::Test {
 protected:
  testutil::TempDir temp_;
};

// At the compressed levels the file is the library's, byte for byte. Stored, only the row
// filters may differ: the same header, palette, transparency and other chunks, the same rows,
// the same size, and no row filtered.
TEST_F(PngWriterTest, WritesWhatTheLibraryWritesWithStoredRowsUnfiltered) {
  const std::string ours = temp_.File("ours.png");
  const std::string theirs = temp_.File("theirs.png");
  for (const Picture& picture : kPictures) {
    for (const Level& level : kLevels) {
      for (int interlace : {0, PNG_INTERLACED}) {
        SCOPED_TRACE(std::string(picture.name) + ", " + level.name + (interlace ? ", interlaced" : ""));
        const Image image = picture.make();
        const int flags = level.flags | interlace;
        ASSERT_TRUE(WritePng(image.get(), ours, flags));
        ASSERT_TRUE(FreeImage_Save(FIF_PNG, image.get(), theirs.c_str(), flags));
        const std::vector<uint8_t> ourBytes = testutil::ReadFileBytes(ours);
        const std::vector<uint8_t> theirBytes = testutil::ReadFileBytes(theirs);
        if (!level.stored) {
          EXPECT_TRUE(ourBytes == theirBytes);
          continue;
        }
        EXPECT_EQ(ourBytes.size(), theirBytes.size());
        const Chunks ourChunks = SplitChunks(ourBytes);
        const Chunks theirChunks = SplitChunks(theirBytes);
        ASSERT_TRUE(ourChunks.wellFormed);
        EXPECT_TRUE(ourChunks.others == theirChunks.others);
        Header ourHeader, theirHeader;
        std::vector<uint8_t> ourRows, theirRows;
        ASSERT_TRUE(ReadRaw(ours, &ourHeader, &ourRows));
        ASSERT_TRUE(ReadRaw(theirs, &theirHeader, &theirRows));
        EXPECT_TRUE(ourRows == theirRows);
        const std::vector<uint8_t> filters =
            FilterBytes(Inflate(ourChunks.imageData), ourHeader.width, ourHeader.height,
                        ourHeader.bitDepth * ourHeader.channels, interlace != 0);
        ASSERT_FALSE(filters.empty());
        EXPECT_EQ(filters, std::vector<uint8_t>(filters.size(), 0));
      }
    }
  }
}

// Two readers see the page's own pixels at every depth, level and interlace.
TEST_F(PngWriterTest, ReadersSeeThePagePixels) {
  const bool magick = imagetools::HaveTool("convert");
  const std::string path = temp_.File("page.png");
  for (const Picture& picture : kPictures) {
    for (const Level& level : kLevels) {
      for (int interlace : {0, PNG_INTERLACED}) {
        SCOPED_TRACE(std::string(picture.name) + ", " + level.name + (interlace ? ", interlaced" : ""));
        const Image image = picture.make();
        ASSERT_TRUE(WritePng(image.get(), path, level.flags | interlace));
        const std::vector<Rgba16> expected = Expected(image.get());
        std::vector<Rgba16> seen;
        ASSERT_TRUE(ReadWithLibpng(path, &seen));
        EXPECT_EQ(seen, expected);
        if (!magick) continue;
        ASSERT_TRUE(ReadWithMagick(path, &seen));
        EXPECT_EQ(seen, expected);
      }
    }
  }
}

std::vector<std::string> ChunkTypes(const std::vector<uint8_t>& file) {
  std::vector<std::string> types;
  for (size_t at = 8; at + 12 <= file.size(); at += 12 + BigEndian32(&file[at])) {
    std::string type(reinterpret_cast<const char*>(&file[at + 4]), 4);
    if (type != "IDAT" || types.empty() || types.back() != "IDAT") types.push_back(type);
  }
  return types;
}

// The comparison above holds only for chunks the library writes at all; these are the ones it
// writes, in its order.
TEST_F(PngWriterTest, CarriesProfileTransparencyBackgroundResolutionTimeAndTexts) {
  const std::string path = temp_.File("ancillary.png");
  ASSERT_TRUE(WritePng(WithAncillaries().get(), path, PNG_Z_NO_COMPRESSION));
  const std::vector<std::string> expected = {"IHDR", "iCCP", "PLTE", "tRNS", "bKGD", "pHYs",
                                             "tIME", "iTXt", "iTXt", "iTXt", "IDAT", "IEND"};
  EXPECT_EQ(ChunkTypes(testutil::ReadFileBytes(path)), expected);
  ASSERT_TRUE(WritePng(WithoutResolution().get(), path, PNG_Z_NO_COMPRESSION));
  EXPECT_EQ(ChunkTypes(testutil::ReadFileBytes(path)),
            (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
}

TEST_F(PngWriterTest, FailsWhenTheFileCannotBeWrittenWhole) {
  // A page inside the stream's buffer fails at the flush; a larger one already while libpng
  // writes its rows.
  const Image small = TrueColour(24);
  Image large(FreeImage_Allocate(512, 512, 32));
  for (const Level& level : kLevels) {
    SCOPED_TRACE(level.name);
    EXPECT_FALSE(WritePng(small.get(), "/dev/full", level.flags));
    EXPECT_FALSE(WritePng(large.get(), "/dev/full", level.flags));
  }
  EXPECT_FALSE(WritePng(small.get(), temp_.File("missing/page.png"), PNG_Z_NO_COMPRESSION));
}

TEST_F(PngWriterTest, RefusesPagesPngCannotHold) {
  const std::string source = temp_.File("source.png");
  ASSERT_TRUE(WritePng(TrueColour(24).get(), source, PNG_Z_NO_COMPRESSION));
  const Image headerOnly(FreeImage_Load(FIF_PNG, source.c_str(), FIF_LOAD_NOPIXELS));
  ASSERT_TRUE(headerOnly && !FreeImage_HasPixels(headerOnly.get()));
  const std::string path = temp_.File("refused.png");
  const Image fiveSixFive(FreeImage_Allocate(8, 8, 16, FI16_565_RED_MASK, FI16_565_GREEN_MASK,
                                             FI16_565_BLUE_MASK));
  const Image floats(FreeImage_AllocateT(FIT_FLOAT, 8, 8));
  const Image cmyk = TrueColour(32);
  FreeImage_GetICCProfile(cmyk.get())->flags |= FIICC_COLOR_IS_CMYK;
  for (FIBITMAP* image : {static_cast<FIBITMAP*>(nullptr), headerOnly.get(), fiveSixFive.get(),
                          floats.get(), cmyk.get()}) {
    EXPECT_FALSE(WritePng(image, path, PNG_Z_NO_COMPRESSION));
    EXPECT_TRUE(testutil::ReadFileBytes(path).empty());
  }
}

}  // namespace
