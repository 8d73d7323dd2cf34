#include "platform/jpeg2000_encoder.h"

#include "platform/file_system.h"

#include <openjpeg.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace {

struct ImageDeleter {
  void operator()(opj_image_t* image) const { opj_image_destroy(image); }
};
struct CodecDeleter {
  void operator()(opj_codec_t* codec) const { opj_destroy_codec(codec); }
};
struct StreamDeleter {
  void operator()(opj_stream_t* stream) const { opj_stream_destroy(stream); }
};

// Each resolution level halves the picture, and the smallest must keep a pixel on each side.
int ResolutionLevels(unsigned width, unsigned height) {
  const unsigned side = width < height ? width : height;
  int levels = 1;
  while (levels < 6 && (side >> levels) >= 1) ++levels;
  return levels;
}

// The component values of one pixel, in R, G, B, A order (grey: one value).
void ReadPixel(FREE_IMAGE_TYPE type, unsigned bpp, const BYTE* row, unsigned x,
               OPJ_INT32* out) {
  if (type == FIT_RGB16) {
    const FIRGB16& p = reinterpret_cast<const FIRGB16*>(row)[x];
    out[0] = p.red, out[1] = p.green, out[2] = p.blue;
    return;
  }
  if (bpp == 8) {
    out[0] = row[x];
    return;
  }
  const BYTE* p = row + x * (bpp / 8);
  out[0] = p[FI_RGBA_RED];
  out[1] = p[FI_RGBA_GREEN];
  out[2] = p[FI_RGBA_BLUE];
  if (bpp == 32) out[3] = p[FI_RGBA_ALPHA];
}

using Picture = std::unique_ptr<opj_image_t, ImageDeleter>;

// The coder writes into memory, seeks included (the JP2 boxes are sized afterwards): its own file
// stream ignores a failed close, so the file is written whole afterwards through a checked file.
struct MemorySink {
  std::string data;
  size_t position = 0;
};

OPJ_SIZE_T WriteToSink(void* bytes, OPJ_SIZE_T count, void* user) {
  MemorySink* sink = static_cast<MemorySink*>(user);
  if (sink->data.size() < sink->position + count) sink->data.resize(sink->position + count);
  std::memcpy(sink->data.data() + sink->position, bytes, count);
  sink->position += count;
  return count;
}

OPJ_OFF_T SkipInSink(OPJ_OFF_T count, void* user) {
  MemorySink* sink = static_cast<MemorySink*>(user);
  if (count < 0 && static_cast<size_t>(-count) > sink->position) return -1;
  sink->position = static_cast<size_t>(static_cast<OPJ_OFF_T>(sink->position) + count);
  return count;
}

OPJ_BOOL SeekInSink(OPJ_OFF_T position, void* user) {
  if (position < 0) return OPJ_FALSE;
  static_cast<MemorySink*>(user)->position = static_cast<size_t>(position);
  return OPJ_TRUE;
}

// The coder's picture of the image, channels of the given precision.
Picture MakePicture(FIBITMAP* image, int channels, int precision) {
  const unsigned width = FreeImage_GetWidth(image);
  const unsigned height = FreeImage_GetHeight(image);
  opj_image_cmptparm_t parts[4] = {};
  for (int c = 0; c < channels; ++c) {
    parts[c].dx = parts[c].dy = 1;
    parts[c].w = width;
    parts[c].h = height;
    parts[c].prec = static_cast<OPJ_UINT32>(precision);
    parts[c].sgnd = 0;
  }
  const OPJ_COLOR_SPACE space = channels == 1 ? OPJ_CLRSPC_GRAY : OPJ_CLRSPC_SRGB;
  Picture picture(opj_image_create(static_cast<OPJ_UINT32>(channels), parts, space));
  if (!picture) return picture;
  picture->x0 = picture->y0 = 0;
  picture->x1 = width;
  picture->y1 = height;
  if (channels == 4) picture->comps[3].alpha = 1;

  // FreeImage keeps the bottom row first; the coder wants the top row first.
  const FREE_IMAGE_TYPE type = FreeImage_GetImageType(image);
  const unsigned bpp = FreeImage_GetBPP(image);
  OPJ_INT32 pixel[4] = {};
  for (unsigned y = 0; y < height; ++y) {
    const BYTE* row = FreeImage_GetScanLine(image, height - 1 - y);
    for (unsigned x = 0; x < width; ++x) {
      ReadPixel(type, bpp, row, x, pixel);
      for (int c = 0; c < channels; ++c) picture->comps[c].data[y * width + x] = pixel[c];
    }
  }
  return picture;
}

// The image coded at the given compression ratio; false when the coder fails. Each pass gets a
// picture of its own, as the coder may take over the picture's buffers.
bool Encode(FIBITMAP* image, int channels, int precision, bool fileFormat, double ratio,
            std::string* file) {
  file->clear();
  Picture picture = MakePicture(image, channels, precision);
  if (!picture) return false;
  opj_cparameters_t parameters;
  opj_set_default_encoder_parameters(&parameters);
  parameters.tcp_numlayers = 1;
  parameters.tcp_rates[0] = static_cast<float>(ratio);
  parameters.cp_disto_alloc = 1;
  parameters.numresolution = ResolutionLevels(picture->x1, picture->y1);
  parameters.tcp_mct = channels >= 3 ? 1 : 0;

  std::unique_ptr<opj_codec_t, CodecDeleter> codec(
      opj_create_compress(fileFormat ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K));
  if (!codec || !opj_setup_encoder(codec.get(), &parameters, picture.get())) return false;
  MemorySink sink;
  {
    std::unique_ptr<opj_stream_t, StreamDeleter> stream(
        opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_FALSE));
    if (!stream) return false;
    opj_stream_set_user_data(stream.get(), &sink, nullptr);
    opj_stream_set_write_function(stream.get(), WriteToSink);
    opj_stream_set_skip_function(stream.get(), SkipInSink);
    opj_stream_set_seek_function(stream.get(), SeekInSink);
    if (!opj_start_compress(codec.get(), picture.get(), stream.get()) ||
        !opj_encode(codec.get(), stream.get()) || !opj_end_compress(codec.get(), stream.get())) {
      return false;
    }
  }
  file->swap(sink.data);
  return true;
}

}  // namespace

bool WriteJpeg2000(FIBITMAP* image, const std::string& path, bool fileFormat) {
  if (!image) return false;
  const FREE_IMAGE_TYPE type = FreeImage_GetImageType(image);
  const unsigned bpp = FreeImage_GetBPP(image);
  int channels = 0;
  int precision = 8;
  if (type == FIT_RGB16) {
    channels = 3, precision = 16;
  } else if (type == FIT_BITMAP && bpp == 8 && FreeImage_GetColorType(image) == FIC_MINISBLACK) {
    channels = 1;
  } else if (type == FIT_BITMAP && (bpp == 24 || bpp == 32)) {
    channels = bpp / 8;
  } else {
    return false;
  }
  const unsigned width = FreeImage_GetWidth(image);
  const unsigned height = FreeImage_GetHeight(image);
  if (width == 0 || height == 0) return false;

  // 16:1 as the library's default, but of the pixels alone: OpenJPEG counts its headers into
  // the budget, and at these sizes they would take all of it and leave a grey smear. A first
  // pass with a budget of one byte measures the headers.
  const double raw = static_cast<double>(width) * height * channels * precision / 8;
  std::string file;
  if (!Encode(image, channels, precision, fileFormat, raw, &file) || file.empty()) return false;
  const double ratio = raw / (raw / 16 + static_cast<double>(file.size()));
  return Encode(image, channels, precision, fileFormat, ratio, &file) && !file.empty() &&
         WriteWholeFile(path, file);
}
