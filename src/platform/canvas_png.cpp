/*
 * Encodes a canvas's base image as a PNG in memory. libpng's output goes through a callback that
 * appends to the caller's vector, and each row is turned back to straight alpha in R, G, B, A byte
 * order just before it is written. Open layers are not included.
 */
#include "platform/canvas_internal.h"

#include <png.h>

#include <csetjmp>

namespace {

struct PngBuffer {
  std::vector<uint8_t>* out;
};

void PngWrite(png_structp png, png_bytep data, png_size_t length) {
  auto* buffer = static_cast<PngBuffer*>(png_get_io_ptr(png));
  buffer->out->insert(buffer->out->end(), data, data + length);
}

// The bytes are already in the vector. A null flush function would make libpng use its own, which
// takes the pointer for a FILE.
void PngFlush(png_structp) {}

}  // namespace

bool EncodeCanvasPng(const Canvas& canvas, std::vector<uint8_t>* png) {
  png->clear();
  png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!writer) return false;
  png_infop info = png_create_info_struct(writer);
  if (!info) {
    png_destroy_write_struct(&writer, nullptr);
    return false;
  }
  // Made before setjmp, because a jump back must not skip the construction or destruction of a
  // vector.
  std::vector<uint8_t> row(static_cast<size_t>(canvas.width) * 4);
  PngBuffer buffer{png};
  // libpng reports an error by jumping back here, so a failure in a later call frees the writer
  // and leaves the output empty.
  if (setjmp(png_jmpbuf(writer))) {
    png_destroy_write_struct(&writer, &info);
    png->clear();
    return false;
  }
  png_set_write_fn(writer, &buffer, PngWrite, PngFlush);
  // The data is decoded again at once; speed matters more than size.
  png_set_compression_level(writer, 1);
  png_set_IHDR(writer, info, static_cast<png_uint_32>(canvas.width), static_cast<png_uint_32>(canvas.height), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(writer, info);
  for (int y = 0; y < canvas.height; ++y) {
    const uint32_t* src = Row(canvas.base, y);
    for (int x = 0; x < canvas.width; ++x) {
      uint32_t c = Unpremultiply(src[x]);
      row[x * 4 + 0] = static_cast<uint8_t>(c & 0xFF);
      row[x * 4 + 1] = static_cast<uint8_t>((c >> 8) & 0xFF);
      row[x * 4 + 2] = static_cast<uint8_t>((c >> 16) & 0xFF);
      row[x * 4 + 3] = static_cast<uint8_t>(c >> 24);
    }
    png_write_row(writer, row.data());
  }
  png_write_end(writer, info);
  png_destroy_write_struct(&writer, &info);
  return true;
}
