#include "platform/png_writer.h"

#include "platform/file_system.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The library's keys for what it reads from and writes to png text chunks.
constexpr const char* kXmpKeyword = "XML:com.adobe.xmp";
constexpr const char* kXmpTag = "XMLPacket";

// Everything the encoder changes between setjmp and a longjmp lives here, on the heap: a longjmp
// leaves the encoding function's own changed variables indeterminate.
struct Encoder {
  OutputFile file;
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::vector<BYTE> row;
};

// Most pages fit whole, so a page is one write. One buffer per thread, kept: a new one for every
// page had the allocator hand its pages back and fault them in again each time.
constexpr size_t kBufferSize = size_t{1} << 18;
char* StreamBuffer() {
  thread_local const std::unique_ptr<char[]> buffer =
      std::make_unique_for_overwrite<char[]>(kBufferSize);
  return buffer.get();
}

void WriteToFile(png_structp png, png_bytep data, png_size_t length) {
  auto* e = static_cast<Encoder*>(png_get_io_ptr(png));
  if (!WriteOutputFile(&e->file, data, length)) png_error(png, "write failed");
}

// The stream is flushed, checked, once the file is complete.
void NoFlush(png_structp) {}

[[noreturn]] void JumpBack(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// libpng's default handler prints warnings; the library's writer keeps quiet, and so do we.
void Quiet(png_structp, png_const_charp) {}

// The library's comments become uncompressed iTXt chunks, its XMP packet one more, and the
// Exif time a tIME chunk.
void SetTextChunks(png_structp png, png_infop info, FIBITMAP* image) {
  FITAG* tag = nullptr;
  if (FIMETADATA* search = FreeImage_FindFirstMetadata(FIMD_COMMENTS, image, &tag)) {
    do {
      png_text text{};
      text.compression = PNG_ITXT_COMPRESSION_NONE;
      text.key = const_cast<char*>(FreeImage_GetTagKey(tag));
      text.text = static_cast<char*>(const_cast<void*>(FreeImage_GetTagValue(tag)));
      text.text_length = FreeImage_GetTagLength(tag);
      text.itxt_length = FreeImage_GetTagLength(tag);
      png_set_text(png, info, &text, 1);
    } while (FreeImage_FindNextMetadata(search, &tag));
    FreeImage_FindCloseMetadata(search);
  }
  tag = nullptr;
  FreeImage_GetMetadata(FIMD_XMP, image, kXmpTag, &tag);
  if (tag && FreeImage_GetTagLength(tag)) {
    png_text text{};
    text.compression = PNG_ITXT_COMPRESSION_NONE;
    text.key = const_cast<char*>(kXmpKeyword);
    text.text = static_cast<char*>(const_cast<void*>(FreeImage_GetTagValue(tag)));
    text.text_length = FreeImage_GetTagLength(tag);
    text.itxt_length = FreeImage_GetTagLength(tag);
    png_set_text(png, info, &text, 1);
  }
  tag = nullptr;
  FreeImage_GetMetadata(FIMD_EXIF_MAIN, image, "DateTime", &tag);
  if (tag && FreeImage_GetTagLength(tag)) {
    int year, month, day, hour, minute, second;
    const char* value = static_cast<const char*>(FreeImage_GetTagValue(tag));
    if (std::sscanf(value, "%4d:%02d:%02d %2d:%02d:%02d", &year, &month, &day, &hour, &minute,
                    &second) == 6) {
      png_time time{};
      time.year = static_cast<png_uint_16>(year);
      time.month = static_cast<png_byte>(month);
      time.day = static_cast<png_byte>(day);
      time.hour = static_cast<png_byte>(hour);
      time.minute = static_cast<png_byte>(minute);
      time.second = static_cast<png_byte>(second);
      png_set_tIME(png, info, &time);
    }
  }
}

bool Writable(FIBITMAP* image) {
  if (!image || !FreeImage_HasPixels(image)) return false;
  const unsigned bpp = FreeImage_GetBPP(image);
  switch (FreeImage_GetImageType(image)) {
    case FIT_BITMAP: return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 24 || bpp == 32;
    case FIT_UINT16:
    case FIT_RGB16:
    case FIT_RGBA16: return true;
    default: return false;
  }
}

// Only trivially destructible locals below the setjmp: a longjmp skips destructors.
bool Encode(Encoder& e, FIBITMAP* image, int flags) {
  e.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, JumpBack, Quiet);
  if (!e.png) return false;
  e.info = png_create_info_struct(e.png);
  if (!e.info) return false;
  if (setjmp(png_jmpbuf(e.png))) return false;
  png_set_write_fn(e.png, &e, WriteToFile, NoFlush);

  const png_uint_32 dpmX = FreeImage_GetDotsPerMeterX(image);
  const png_uint_32 dpmY = FreeImage_GetDotsPerMeterY(image);
  if (dpmX > 0 && dpmY > 0) png_set_pHYs(e.png, e.info, dpmX, dpmY, PNG_RESOLUTION_METER);

  const png_uint_32 width = FreeImage_GetWidth(image);
  const png_uint_32 height = FreeImage_GetHeight(image);
  const unsigned pixelDepth = FreeImage_GetBPP(image);
  const bool interlaced = (flags & PNG_INTERLACED) == PNG_INTERLACED;
  const int interlace = interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE;

  const int level = flags & 0x0F;
  const bool stored = level == 0 && (flags & PNG_Z_NO_COMPRESSION) == PNG_Z_NO_COMPRESSION;
  if (level >= 1 && level <= 9) {
    png_set_compression_level(e.png, level);
  } else if (stored) {
    png_set_compression_level(e.png, Z_NO_COMPRESSION);
  }
  // Rows that are stored gain nothing from a filter, and choosing one per row costs more than
  // the rest of the encoding.
  if (pixelDepth >= 16) {
    png_set_compression_strategy(e.png, Z_FILTERED);
    png_set_filter(e.png, PNG_FILTER_TYPE_BASE,
                   stored ? PNG_FILTER_NONE : PNG_FILTER_NONE | PNG_FILTER_SUB | PNG_FILTER_PAETH);
  } else {
    png_set_compression_strategy(e.png, Z_DEFAULT_STRATEGY);
    if (stored) png_set_filter(e.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  }

  const FREE_IMAGE_TYPE type = FreeImage_GetImageType(image);
  const int bitDepth = type == FIT_BITMAP ? (pixelDepth > 8 ? 8 : static_cast<int>(pixelDepth)) : 16;
  const bool transparent = type == FIT_BITMAP && FreeImage_IsTransparent(image) &&
                           FreeImage_GetTransparencyCount(image) > 0;
  bool alphaChannel = false;
  const FREE_IMAGE_COLOR_TYPE colour = FreeImage_GetColorType(image);
  if (colour == FIC_CMYK) return false;
  if ((colour == FIC_MINISBLACK || colour == FIC_MINISWHITE) && !transparent) {
    if (colour == FIC_MINISWHITE) png_set_invert_mono(e.png);
    png_set_IHDR(e.png, e.info, width, height, bitDepth, PNG_COLOR_TYPE_GRAY, interlace,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  } else if (colour == FIC_MINISBLACK || colour == FIC_MINISWHITE || colour == FIC_PALETTE) {
    // A transparent grey page keeps its palette, so the transparency table has entries to name.
    png_set_IHDR(e.png, e.info, width, height, bitDepth, PNG_COLOR_TYPE_PALETTE, interlace,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_color palette[256];
    const int entries = 1 << bitDepth;
    const RGBQUAD* source = FreeImage_GetPalette(image);
    for (int i = 0; i < entries; ++i) {
      palette[i].red = source[i].rgbRed;
      palette[i].green = source[i].rgbGreen;
      palette[i].blue = source[i].rgbBlue;
    }
    png_set_PLTE(e.png, e.info, palette, entries);
  } else {
    alphaChannel = colour == FIC_RGBALPHA;
    png_set_IHDR(e.png, e.info, width, height, bitDepth,
                 alphaChannel ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, interlace,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    if (type == FIT_BITMAP && FREEIMAGE_COLORORDER == FREEIMAGE_COLORORDER_BGR) {
      png_set_bgr(e.png);
    }
  }

  FIICCPROFILE* profile = FreeImage_GetICCProfile(image);
  if (profile->size && profile->data) {
    png_set_option(e.png, PNG_SKIP_sRGB_CHECK_PROFILE, PNG_OPTION_ON);
    png_set_iCCP(e.png, e.info, "Embedded Profile", 0, static_cast<png_const_bytep>(profile->data),
                 profile->size);
  }
  SetTextChunks(e.png, e.info, image);
  if (transparent) {
    png_set_tRNS(e.png, e.info, FreeImage_GetTransparencyTable(image),
                 FreeImage_GetTransparencyCount(image), nullptr);
  }
  RGBQUAD background;
  if (FreeImage_HasBackgroundColor(image) && FreeImage_GetBackgroundColor(image, &background)) {
    png_color_16 colour16{};
    colour16.red = background.rgbRed;
    colour16.green = background.rgbGreen;
    colour16.blue = background.rgbBlue;
    colour16.index = background.rgbReserved;
    png_set_bKGD(e.png, e.info, &colour16);
  }

  png_write_info(e.png, e.info);
#ifndef FREEIMAGE_BIGENDIAN
  // The library keeps 16-bit samples in the machine's order; png stores them big-endian.
  if (bitDepth == 16) png_set_swap(e.png);
#endif
  const int passes = interlaced ? png_set_interlace_handling(e.png) : 1;
  const bool dropAlpha = pixelDepth == 32 && !alphaChannel;
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 y = 0; y < height; ++y) {
      BYTE* line = FreeImage_GetScanLine(image, static_cast<int>(height - 1 - y));
      if (dropAlpha) {
        FreeImage_ConvertLine32To24(e.row.data(), line, static_cast<int>(width));
        line = e.row.data();
      }
      png_write_row(e.png, line);
    }
  }
  png_write_end(e.png, e.info);
  return true;
}

}  // namespace

bool WritePng(FIBITMAP* image, const std::string& path, int flags) {
  if (!Writable(image)) return false;
  const std::unique_ptr<Encoder> owner = std::make_unique<Encoder>();
  Encoder& e = *owner;
  if (FreeImage_GetBPP(image) == 32) e.row.resize(static_cast<size_t>(FreeImage_GetWidth(image)) * 3);
  if (!OpenOutputFile(path, &e.file)) return false;
  // The stream's own buffer is one block: a page took a write for every 4 KiB.
  std::setvbuf(e.file.stream, StreamBuffer(), _IOFBF, kBufferSize);
  const bool encoded = Encode(e, image, flags);
  png_destroy_write_struct(&e.png, &e.info);
  return CloseOutputFile(&e.file) && encoded;
}
