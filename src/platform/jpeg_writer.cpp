/*
 * Packs pixels into RGB rows and feeds them one at a time to libjpeg, which writes the compressed
 * stream to a memory buffer that is then copied into the caller's string. Library errors do not
 * return through the calls: the error hook jumps to the setjmp in the encoding function, which
 * makes them a false result.
 */
#include "platform/jpeg_writer.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <jpeglib.h>

namespace {

// libjpeg's default error handler ends the process; ours jumps back so a failure is a result.
struct JumpingErrors {
  // Must stay the first member: libjpeg only holds a pointer to this base, and JumpBack casts it
  // back to the whole struct to reach the jump buffer.
  jpeg_error_mgr base;
  std::jmp_buf back;
};

void JumpBack(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JumpingErrors*>(info->err)->back, 1);
}

void Quiet(j_common_ptr, int) {}

// What libjpeg changes between setjmp and a longjmp lives on the heap, not in the encoding
// function's own variables, whose values a longjmp would leave indeterminate.
struct Encoder {
  jpeg_compress_struct info{};
  JumpingErrors errors{};
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  std::vector<unsigned char> row;
};

}  // namespace

bool EncodeJpeg(const std::vector<uint32_t>& argb, int width, int height, int quality,
                std::string* jpeg) {
  jpeg->clear();
  if (width <= 0 || height <= 0 ||
      argb.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
    return false;
  }
  const std::unique_ptr<Encoder> owner = std::make_unique<Encoder>();
  Encoder& e = *owner;
  e.row.resize(static_cast<size_t>(width) * 3);
  e.info.err = jpeg_std_error(&e.errors.base);
  e.errors.base.error_exit = JumpBack;
  e.errors.base.emit_message = Quiet;
  // Has to be set before the first libjpeg call that can fail, or the hook would jump to an unset
  // buffer.
  if (setjmp(e.errors.back)) {
    jpeg_destroy_compress(&e.info);
    std::free(e.buffer);
    return false;
  }
  jpeg_create_compress(&e.info);
  jpeg_mem_dest(&e.info, &e.buffer, &e.size);
  e.info.image_width = static_cast<JDIMENSION>(width);
  e.info.image_height = static_cast<JDIMENSION>(height);
  e.info.input_components = 3;
  e.info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&e.info);
  jpeg_set_quality(&e.info, std::clamp(quality, 1, 100), TRUE);
  jpeg_start_compress(&e.info, TRUE);
  while (e.info.next_scanline < e.info.image_height) {
    const uint32_t* source = argb.data() + static_cast<size_t>(e.info.next_scanline) * width;
    for (int x = 0; x < width; ++x) {
      // The casts keep the low byte after each shift, so 0xFF102030 becomes 10 20 30 and alpha
      // drops out.
      e.row[3 * x] = static_cast<unsigned char>(source[x] >> 16);
      e.row[3 * x + 1] = static_cast<unsigned char>(source[x] >> 8);
      e.row[3 * x + 2] = static_cast<unsigned char>(source[x]);
    }
    JSAMPROW rows[] = {e.row.data()};
    jpeg_write_scanlines(&e.info, rows, 1);
  }
  // Flushes the last bytes and stores the final buffer address and size, so the copy must come
  // after it.
  jpeg_finish_compress(&e.info);
  jpeg->assign(reinterpret_cast<const char*>(e.buffer), e.size);
  jpeg_destroy_compress(&e.info);
  std::free(e.buffer);
  return true;
}
