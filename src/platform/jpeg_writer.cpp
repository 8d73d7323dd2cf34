#include "platform/jpeg_writer.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace {

struct ErrorTrap {
  jpeg_error_mgr manager;
  jmp_buf jump;
};

// libjpeg's default error handler ends the process; this one returns to the encoder instead.
void OnJpegError(j_common_ptr info) {
  ErrorTrap* trap = reinterpret_cast<ErrorTrap*>(info->err);
  longjmp(trap->jump, 1);
}

void IgnoreJpegMessage(j_common_ptr) {}

}  // namespace

bool EncodeJpeg(const std::vector<uint32_t>& argb, int width, int height, int quality,
                std::string* jpeg) {
  if (width <= 0 || height <= 0 || jpeg == nullptr) return false;
  if (argb.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) return false;
  jpeg_compress_struct info {};
  ErrorTrap trap {};
  info.err = jpeg_std_error(&trap.manager);
  trap.manager.error_exit = OnJpegError;
  trap.manager.output_message = IgnoreJpegMessage;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  std::vector<unsigned char> row(static_cast<size_t>(width) * 3);
  if (setjmp(trap.jump) != 0) {
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  for (int y = 0; y < height; ++y) {
    const uint32_t* pixels = argb.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
    for (int x = 0; x < width; ++x) {
      row[static_cast<size_t>(x) * 3] = static_cast<unsigned char>(pixels[x] >> 16);
      row[static_cast<size_t>(x) * 3 + 1] = static_cast<unsigned char>(pixels[x] >> 8);
      row[static_cast<size_t>(x) * 3 + 2] = static_cast<unsigned char>(pixels[x]);
    }
    JSAMPROW line = row.data();
    jpeg_write_scanlines(&info, &line, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  jpeg->assign(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  return true;
}
