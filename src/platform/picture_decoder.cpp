#include "platform/picture_decoder.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace {

uint32_t ReadLe16(const unsigned char* p) { return p[0] | (p[1] << 8); }
// The top byte is widened before its shift, since a value of 0x80 or more shifted by 24 would not
// fit a signed int.
uint32_t ReadLe32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint32_t ReadBe32(const unsigned char* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

// The 64-bit parameter holds both unsigned PNG sides and signed BMP sides without wrapping, so
// zero, negative and huge values all fail here.
bool SideAllowed(int64_t side) { return side >= 1 && side <= kMaxPictureSide; }

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// A read position over the caller's bytes, which it does not own; offset never passes size.
struct PngSource {
  const unsigned char* data;
  size_t size;
  size_t offset;
};

void PngRead(png_structp png, png_bytep out, png_size_t length) {
  auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
  // Subtracting cannot wrap because offset stays within size, while offset + length might.
  // png_error does not return, so a short source never reaches the copy.
  if (length > source->size - source->offset) png_error(png, "truncated");
  std::memcpy(out, source->data + source->offset, length);
  source->offset += length;
}

void PngWarning(png_structp, png_const_charp) {}
// libpng requires an error hook not to return; this one lands in the setjmp of RunPngDecode.
void PngFail(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Everything libpng touches between setjmp and longjmp lives here, outside the function that
// calls setjmp, so no local of that function is left indeterminate by a jump.
struct PngDecodeState {
  png_structp png = nullptr;
  png_infop info = nullptr;
  PngSource source{};
  std::vector<unsigned char> rgba;
  std::vector<png_bytep> rows;
  png_uint_32 width = 0;
  png_uint_32 height = 0;
};

// Needs png, info and source filled in beforehand. It frees nothing: the caller destroys the
// libpng structs after success and failure alike.
bool RunPngDecode(PngDecodeState& s) {
  if (setjmp(png_jmpbuf(s.png))) return false;
  png_set_read_fn(s.png, &s.source, PngRead);
  // libpng enforces the same limit itself, in case a later chunk disagrees with our reading.
  png_set_user_limits(s.png, kMaxPictureSide, kMaxPictureSide);
  // Caps the memory for a single chunk at 4 MiB.
  png_set_chunk_malloc_max(s.png, 4u << 20);
  png_read_info(s.png, s.info);
  s.width = png_get_image_width(s.png, s.info);
  s.height = png_get_image_height(s.png, s.info);
  if (!SideAllowed(s.width) || !SideAllowed(s.height)) return false;
  // Together these settings bring every colour type to four bytes a pixel, R, G, B, A: palettes,
  // low-depth grey and transparency chunks are expanded, 16-bit samples cut to 8, grey tripled,
  // and an opaque alpha added where there is none.
  png_set_expand(s.png);
  png_set_strip_16(s.png);
  png_set_gray_to_rgb(s.png);
  png_set_add_alpha(s.png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(s.png);
  // Must follow the settings above, so that the row size asked for next is that of the converted
  // pixels.
  png_read_update_info(s.png, s.info);
  // The buffer below is sized for four bytes a pixel; a longer row would be written past its end.
  if (png_get_rowbytes(s.png, s.info) != static_cast<size_t>(s.width) * 4) return false;
  s.rgba.resize(static_cast<size_t>(s.width) * s.height * 4);
  s.rows.resize(s.height);
  // Row pointers are taken only after rgba has its final size, as a resize could move the buffer.
  for (png_uint_32 y = 0; y < s.height; ++y) s.rows[y] = s.rgba.data() + static_cast<size_t>(y) * s.width * 4;
  png_read_image(s.png, s.rows.data());
  return true;
}

}  // namespace

bool DecodePng(std::string_view data, DecodedPicture* picture) {
  *picture = {};
  const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
  // Signature, IHDR length and type, width, height: the declared size is judged before libpng
  // sees the picture.
  if (data.size() < 24 || std::memcmp(bytes, kPngSignature, 8) != 0 || std::memcmp(bytes + 12, "IHDR", 4) != 0) {
    return false;
  }
  if (!SideAllowed(ReadBe32(bytes + 16)) || !SideAllowed(ReadBe32(bytes + 20))) return false;

  PngDecodeState s;
  s.source = {bytes, data.size(), 0};
  s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFail, PngWarning);
  if (!s.png) return false;
  s.info = png_create_info_struct(s.png);
  bool ok = s.info && RunPngDecode(s);
  // The decoded pixels live in s.rgba, not in libpng's structs, so they outlast this call.
  png_destroy_read_struct(&s.png, s.info ? &s.info : nullptr, nullptr);
  if (!ok) return false;

  picture->width = static_cast<int>(s.width);
  picture->height = static_cast<int>(s.height);
  picture->argb.resize(static_cast<size_t>(s.width) * s.height);
  for (size_t i = 0; i < picture->argb.size(); ++i) {
    const unsigned char* p = s.rgba.data() + i * 4;
    // Bytes 10 20 30 80 (R, G, B, A) become 0x80102030.
    picture->argb[i] = (static_cast<uint32_t>(p[3]) << 24) | (p[0] << 16) | (p[1] << 8) | p[2];
  }
  return true;
}

bool DecodeBmp(std::string_view data, DecodedPicture* picture) {
  *picture = {};
  const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
  const size_t size = data.size();
  // The 14-byte file header and the smallest accepted info header, 40 bytes, must be present
  // before any field is read.
  if (size < 14 + 40 || bytes[0] != 'B' || bytes[1] != 'M') return false;
  const uint32_t pixelOffset = ReadLe32(bytes + 10);
  const uint32_t headerSize = ReadLe32(bytes + 14);
  if (headerSize < 40 || headerSize > size - 14) return false;
  const int64_t width = static_cast<int32_t>(ReadLe32(bytes + 18));
  // A negative height marks rows stored top first. Widening to 64 bits lets even the lowest 32-bit
  // value be negated without overflow.
  const int64_t rawHeight = static_cast<int32_t>(ReadLe32(bytes + 22));
  const uint32_t planes = ReadLe16(bytes + 26);
  const uint32_t bpp = ReadLe16(bytes + 28);
  const uint32_t compression = ReadLe32(bytes + 30);
  uint32_t paletteCount = ReadLe32(bytes + 46);
  const bool topDown = rawHeight < 0;
  const int64_t height = topDown ? -rawHeight : rawHeight;
  if (!SideAllowed(width) || !SideAllowed(height) || planes != 1 || compression != 0) return false;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return false;

  std::vector<uint32_t> palette;
  if (bpp <= 8) {
    const uint32_t maxColors = 1u << bpp;
    // A count of 0 stands for the full palette, 16 entries at 4 bits; larger counts are cut to
    // what an index can reach.
    if (paletteCount == 0 || paletteCount > maxColors) paletteCount = maxColors;
    const size_t paletteStart = 14 + static_cast<size_t>(headerSize);
    if (paletteStart + static_cast<size_t>(paletteCount) * 4 > size) return false;
    for (uint32_t i = 0; i < paletteCount; ++i) {
      const unsigned char* q = bytes + paletteStart + i * 4;
      palette.push_back(0xFF000000u | (q[2] << 16) | (q[1] << 8) | q[0]);
    }
  }
  // Rows are padded to whole 32-bit words: 5 pixels at 24 bits are 120 bits, so (120 + 31) / 32 =
  // 4 words, 16 bytes.
  const size_t stride = ((static_cast<size_t>(width) * bpp + 31) / 32) * 4;
  // The offset is compared first so that the subtraction cannot wrap.
  if (pixelOffset > size || stride * static_cast<size_t>(height) > size - pixelOffset) return false;

  picture->width = static_cast<int>(width);
  picture->height = static_cast<int>(height);
  picture->argb.resize(static_cast<size_t>(width) * height);
  for (int64_t y = 0; y < height; ++y) {
    const unsigned char* row = bytes + pixelOffset + stride * static_cast<size_t>(topDown ? y : height - 1 - y);
    uint32_t* out = picture->argb.data() + static_cast<size_t>(y) * width;
    for (int64_t x = 0; x < width; ++x) {
      uint32_t pixel = 0;
      if (bpp == 32) {
        const unsigned char* p = row + x * 4;
        // The alpha byte of a plain 32-bit BMP is unused padding.
        pixel = 0xFF000000u | (p[2] << 16) | (p[1] << 8) | p[0];
      } else if (bpp == 24) {
        const unsigned char* p = row + x * 3;
        pixel = 0xFF000000u | (p[2] << 16) | (p[1] << 8) | p[0];
      } else {
        const size_t bit = static_cast<size_t>(x) * bpp;
        // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 starts at bit 12: byte 1,
        // shift 8 - 4 - 4 = 0, the low half.
        const uint32_t index = (row[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
        // A palette may be shorter than the index range; indices beyond it give opaque black.
        pixel = index < palette.size() ? palette[index] : 0xFF000000u;
      }
      out[x] = pixel;
    }
  }
  return true;
}

// A signature match is final: data that fails in its decoder is not tried as the other format.
bool DecodePicture(std::string_view data, DecodedPicture* picture) {
  if (data.size() >= 8 && std::memcmp(data.data(), kPngSignature, 8) == 0) return DecodePng(data, picture);
  if (data.size() >= 2 && data[0] == 'B' && data[1] == 'M') return DecodeBmp(data, picture);
  *picture = {};
  return false;
}

bool PictureDeclaredSize(std::string_view data, int64_t* width, int64_t* height) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
  if (data.size() >= 24 && std::memcmp(bytes, kPngSignature, 8) == 0 && std::memcmp(bytes + 12, "IHDR", 4) == 0) {
    *width = ReadBe32(bytes + 16);
    *height = ReadBe32(bytes + 20);
    return true;
  }
  if (data.size() >= 14 + 12 && bytes[0] == 'B' && bytes[1] == 'M') {
    *width = static_cast<int32_t>(ReadLe32(bytes + 18));
    const int64_t rawHeight = static_cast<int32_t>(ReadLe32(bytes + 22));
    *height = rawHeight < 0 ? -rawHeight : rawHeight;
    return true;
  }
  return false;
}
