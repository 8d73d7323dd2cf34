#include "core/output_formats.h"

#include <FreeImage.h>
#include <IL/il.h>

#include <vector>

#include "core/app_settings.h"

namespace {

// Kept in display order; 23 entries, so a linear walk is as fast as any map.
std::vector<FormatEntry> gOutputFormats;

const FormatEntry kOutputFormats[] = {
    {FIF_BMP, "bmp", "Windows or OS/2 Bitmap", "1,4,8,16,24,32"},
    {IL_DDS, "dds", "DirectDraw Surface", "32"},
    {FIF_EXR, "exr", "ILM OpenEXR", "96"},
    {FIF_GIF, "gif", "Graphics Interchange Format", "8"},
    {FIF_HDR, "hdr", "High Dynamic Range Image", "96"},
    {FIF_ICO, "ico", "Windows Icon", "1,4,8,16,24,32"},
    {FIF_J2K, "j2k", "JPEG-2000 Codestream", "8,24,32,48"},
    {FIF_JNG, "jng", "JPEG Network Graphics", "24,32"},
    {FIF_JP2, "jp2", "JPEG-2000 File Format", "8,24,32,48"},
    {FIF_JPEG, "jpg", "JPEG File Format", "8,24"},
    {FIF_JXR, "jxr", "JPEG XR Image Format", "1,8,16,24,32,48,96"},
    {FIF_PBM, "pbm", "Portable Bitmap", "1"},  // the ASCII form, as FIF_PBM writes it
    {IL_PCX, "pcx", "ZSoft Paintbrush", "24"},
    {FIF_PFM, "pfm", "Portable Floatmap", "96"},
    {FIF_PGM, "pgm", "Portable Greymap", "8"},
    {FIF_PNG, "png", "Portable Network Graphics", "1,4,8,24,32,48"},
    {FIF_PPM, "ppm", "Portable Pixelmap", "24,48"},
    {IL_PSD, "psd", "Adobe Photoshop", "32"},
    {FIF_TARGA, "tga", "Truevision Targa", "8,16,24,32"},
    {FIF_TIFF, "tiff", "Tagged Image File Format", "1,4,8,24,32,48,96"},
    {FIF_WBMP, "wbmp", "Wireless Bitmap", "1"},
    {FIF_WEBP, "webp", "Google WebP Image Format", "24,32"},
    {FIF_XPM, "xpm", "X11 Pixmap Format", "24"},
};

int32_t ExrFlags(int32_t c) {
  switch (c) {
    case 0: return EXR_NONE;
    case 1: return EXR_ZIP;
    case 2: return EXR_PIZ;
    case 3: return EXR_PXR24;
    case 4: return EXR_B44;
    default: return 0;
  }
}

int32_t JpegFlags(const AppSettings& s) {
  int32_t flags = s.jpgQuality;
  switch (s.jpgChroma) {
    case 0: flags += JPEG_SUBSAMPLING_444; break;
    case 1: flags += JPEG_SUBSAMPLING_422; break;
    case 2: flags += JPEG_SUBSAMPLING_420; break;
    case 3: flags += JPEG_SUBSAMPLING_411; break;
    default: break;
  }
  switch (s.jpgSaveAs) {
    case 1: flags += JPEG_BASELINE; break;
    case 2: flags += JPEG_OPTIMIZE; break;
    case 3: flags += JPEG_PROGRESSIVE; break;
    default: break;
  }
  return flags;
}

int32_t PngFlags(const AppSettings& s) {
  int32_t flags = 0;
  switch (s.pngCompression) {
    case 0: flags = PNG_Z_NO_COMPRESSION; break;
    case 1: flags = PNG_Z_BEST_SPEED; break;
    case 2: flags = PNG_Z_DEFAULT_COMPRESSION; break;
    case 3: flags = PNG_Z_BEST_COMPRESSION; break;
    default: break;
  }
  if (s.pngInterlaced) flags += PNG_INTERLACED;
  return flags;
}

int32_t TiffFlags(const AppSettings& s) {
  int32_t flags = 0;
  switch (s.tiffCompression) {
    case 0: flags = TIFF_NONE; break;
    case 1: flags = TIFF_CCITTFAX3; break;
    case 2: flags = TIFF_CCITTFAX4; break;
    case 3: flags = TIFF_PACKBITS; break;
    case 4: flags = TIFF_DEFLATE; break;
    case 5: flags = TIFF_ADOBE_DEFLATE; break;
    case 6: flags = TIFF_LZW; break;
    case 7: flags = TIFF_JPEG; break;
    case 8: flags = TIFF_LOGLUV; break;
    default: break;
  }
  if (s.tiffColorMode == 1) flags += TIFF_CMYK;
  return flags;
}

}  // namespace

int InitOutputFormats() {
  gOutputFormats.assign(std::begin(kOutputFormats), std::end(kOutputFormats));
  return 0;
}

const FormatEntry* FindOutputFormat(const std::string& extension) {
  for (const FormatEntry& e : gOutputFormats) {
    if (e.extension == extension) return &e;
  }
  return nullptr;
}

bool IsOutputFormat(const std::string& text) {
  for (const FormatEntry& e : kOutputFormats) {
    if (e.extension == text) return true;
  }
  return false;
}

int32_t NextAllowedBpp(const std::string& extension, int32_t sourceBpp) {
  const FormatEntry* entry = FindOutputFormat(extension);
  if (entry == nullptr) return 0;
  int32_t last = 0;
  const std::string& list = entry->allowedDepths;
  size_t pos = 0;
  while (pos <= list.size()) {
    size_t comma = list.find(',', pos);
    if (comma == std::string::npos) comma = list.size();
    int32_t value = 0;
    for (size_t i = pos; i < comma; ++i) {
      if (list[i] >= '0' && list[i] <= '9') value = value * 10 + (list[i] - '0');
    }
    if (value >= sourceBpp) return value;
    last = value;
    pos = comma + 1;
  }
  return last;
}

int32_t GetSaveFlags(const std::string& extension) {
  const AppSettings& s = gSettings;
  if (extension == "bmp") return s.bmpCompression == 1 ? BMP_SAVE_RLE : 0;
  if (extension == "exr") return ExrFlags(s.exrCompression);
  if (extension == "jpg") return JpegFlags(s);
  if (extension == "jxr") return JXR_LOSSLESS;
  if (extension == "png") return PngFlags(s);
  if (extension == "tga") return s.tgaCompression == 1 ? TARGA_SAVE_RLE : 0;
  if (extension == "tiff") return TiffFlags(s);
  if (extension == "webp") return s.webpQuality == 100 ? WEBP_LOSSLESS : s.webpQuality;
  return 0;
}
