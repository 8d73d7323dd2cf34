#include "core/output_formats.h"

#include <FreeImage.h>
#include <IL/il.h>

#include "core/app_settings.h"
#include "core/conversion_job.h"
#include "core/word_categories.h"
#include "platform/text.h"

namespace {

using W = FormatOptionKind;
using Writer = OutputWriter;
namespace C = WordCategory;

int32_t NoFlags(const AppSettings&) { return 0; }

int32_t BmpFlags(const AppSettings& s) { return s.bmpCompression == BmpCompression::Rle ? BMP_SAVE_RLE : 0; }

int32_t ExrFlags(const AppSettings& s) {
  switch (s.exrCompression) {
    case ExrCompression::None: return EXR_NONE;
    case ExrCompression::Zip: return EXR_ZIP;
    case ExrCompression::Piz: return EXR_PIZ;
    case ExrCompression::Pxr24: return EXR_PXR24;
    case ExrCompression::B44: return EXR_B44;
    default: return 0;
  }
}

int32_t JpegFlags(const AppSettings& s) {
  int32_t flags = s.jpgQuality;
  switch (s.jpgChroma) {
    case ChromaSubsampling::None: flags += JPEG_SUBSAMPLING_444; break;
    case ChromaSubsampling::Low: flags += JPEG_SUBSAMPLING_422; break;
    case ChromaSubsampling::Medium: flags += JPEG_SUBSAMPLING_420; break;
    case ChromaSubsampling::High: flags += JPEG_SUBSAMPLING_411; break;
    default: break;
  }
  switch (s.jpgSaveAs) {
    case JpegSaveAs::Simple: flags += JPEG_BASELINE; break;
    case JpegSaveAs::Optimized: flags += JPEG_OPTIMIZE; break;
    case JpegSaveAs::Progressive: flags += JPEG_PROGRESSIVE; break;
    default: break;
  }
  return flags;
}

int32_t JxrFlags(const AppSettings&) { return JXR_LOSSLESS; }

int32_t PngFlags(const AppSettings& s) {
  int32_t flags = 0;
  switch (s.pngCompression) {
    case PngCompression::None: flags = PNG_Z_NO_COMPRESSION; break;
    case PngCompression::Zlib1: flags = PNG_Z_BEST_SPEED; break;
    case PngCompression::Zlib6: flags = PNG_Z_DEFAULT_COMPRESSION; break;
    case PngCompression::Zlib9: flags = PNG_Z_BEST_COMPRESSION; break;
    default: break;
  }
  if (s.pngInterlaced) flags += PNG_INTERLACED;
  return flags;
}

int32_t TgaFlags(const AppSettings& s) { return s.tgaCompression == TgaCompression::Rle ? TARGA_SAVE_RLE : 0; }

int32_t TiffFlags(const AppSettings& s) {
  int32_t flags = 0;
  switch (s.tiffCompression) {
    case TiffCompression::None: flags = TIFF_NONE; break;
    case TiffCompression::CcittFax3: flags = TIFF_CCITTFAX3; break;
    case TiffCompression::CcittFax4: flags = TIFF_CCITTFAX4; break;
    case TiffCompression::PackBits: flags = TIFF_PACKBITS; break;
    case TiffCompression::Deflate: flags = TIFF_DEFLATE; break;
    case TiffCompression::AdobeDeflate: flags = TIFF_ADOBE_DEFLATE; break;
    case TiffCompression::Lzw: flags = TIFF_LZW; break;
    case TiffCompression::Jpeg: flags = TIFF_JPEG; break;
    case TiffCompression::LogLuv: flags = TIFF_LOGLUV; break;
    default: break;
  }
  if (s.tiffColorMode == ColorMode::Cmyk) flags += TIFF_CMYK;
  return flags;
}

// Quality 100 switches to lossless coding; 99 and below are passed on as the lossy quality itself.
int32_t WebpFlags(const AppSettings& s) {
  return s.webpQuality == 100 ? WEBP_LOSSLESS : s.webpQuality;
}

// Makes an option whose stored value is an index into items. Their order is therefore part of the
// settings' meaning, and new items belong at the end.
FormatOption List(const char* key, const char* listingLabel, int category, const char* pageLabel,
                  std::vector<const char*> items) {
  return {key, listingLabel, W::Word, category, pageLabel, std::move(items)};
}

// Uses one text both as the setting's key and as its listing label.
FormatOption Compression(const char* key, std::vector<const char*> items) {
  return List(key, key, C::CompressionMethod, "Compression", std::move(items));
}

// A plain number has no option words and no items, hence the -1 and the empty list.
FormatOption Quality(const char* key) { return {key, key, W::Number, -1, "Image Quality", {}}; }

std::vector<OutputFormat> BuildTable() {
  using D = DepthRule;
  using I = IndexForm;
  // extension, id, description, writer, keeps alpha, depths, depth rule, index form, largest
  // side, save flags, options.
  return {
      {"bmp", FIF_BMP, "Windows or OS/2 Bitmap", Writer::Bitmap, false, {1, 4, 8, 16, 24, 32},
       D::Palette565, I::Palette, 0, BmpFlags,
       {Compression("BMP Compression", {"None", "RLE"}),
        List("BMP Color Table", "BMP Color Table", C::ColorTable, "Color Table",
             {"Auto", "Exact"})}},
      {"dds", IL_DDS, "DirectDraw Surface", Writer::DevIL, true, {32}, D::Palette565, I::Palette,
       0, NoFlags, {}},
      {"exr", FIF_EXR, "ILM OpenEXR", Writer::FreeImage, false, {96}, D::Palette565, I::Palette, 0,
       ExrFlags, {Compression("EXR Compression", {"None", "ZIP", "PIZ", "PXR24", "B44"})}},
      {"gif", FIF_GIF, "Graphics Interchange Format", Writer::FreeImage, false, {8},
       D::Palette565, I::Palette, 0, NoFlags, {}},
      {"hdr", FIF_HDR, "High Dynamic Range Image", Writer::FreeImage, false, {96}, D::Palette565,
       I::Palette, 0, NoFlags, {}},
      // Icons keep to 128 px on a side.
      {"ico", FIF_ICO, "Windows Icon", Writer::Icon, true, {1, 4, 8, 16, 24, 32}, D::Palette555,
       I::Palette, 128, NoFlags, {}},
      {"j2k", FIF_J2K, "JPEG-2000 Codestream", Writer::Jpeg2000, false, {8, 24, 32, 48},
       D::Grey565, I::GreyLevels, 0, NoFlags, {}},
      {"jng", FIF_JNG, "JPEG Network Graphics", Writer::FreeImage, true, {24, 32}, D::Palette565,
       I::Palette, 0, NoFlags, {}},
      {"jp2", FIF_JP2, "JPEG-2000 File Format", Writer::Jpeg2000, false, {8, 24, 32, 48},
       D::Grey565, I::GreyLevels, 0, NoFlags, {}},
      {"jpg", FIF_JPEG, "JPEG File Format", Writer::FreeImage, false, {8, 24}, D::Grey565,
       I::Palette, 0, JpegFlags,
       {Quality("JPG Quality"),
        List("JPG Chroma", "JPG Chroma Subsampling", C::ChromaSubsampling, "Chroma Subsampling",
             {"None", "Low", "Medium", "High"}),
        List("JPG Save As", "JPG Save As", C::JpegSaveAs, "Save As",
             {"Baseline Standard", "Baseline Simple", "Baseline Optimized", "Progressive"})}},
      {"jxr", FIF_JXR, "JPEG XR Image Format", Writer::JpegXr, true, {1, 8, 16, 24, 32, 48, 96},
       D::Grey565, I::GreyLevels, 0, JxrFlags, {}},
      {"pbm", FIF_PBM, "Portable Bitmap", Writer::FreeImage, false, {1}, D::Palette565,
       I::OneIsBlack, 0, NoFlags, {}},
      {"pcx", IL_PCX, "ZSoft Paintbrush", Writer::DevIL, false, {24}, D::Palette565, I::Palette, 0,
       NoFlags, {{nullptr, nullptr, W::Shown, -1, "Compression", {"RLE"}}}},
      {"pfm", FIF_PFM, "Portable Floatmap", Writer::Pfm, false, {96}, D::Palette565,
       I::Palette, 0, NoFlags, {}},
      {"pgm", FIF_PGM, "Portable Greymap", Writer::FreeImage, false, {8}, D::Grey565,
       I::GreyLevels, 0, NoFlags, {}},
      {"png", FIF_PNG, "Portable Network Graphics", Writer::Png, true, {1, 4, 8, 24, 32, 48},
       D::Palette565, I::Palette, 0, PngFlags,
       {Compression("PNG Compression", {"None", "ZLIB1", "ZLIB6", "ZLIB9"}),
        {"PNG Interlaced", "PNG Interlaced", W::Flag, -1, "Interlaced", {}}}},
      {"ppm", FIF_PPM, "Portable Pixelmap", Writer::FreeImage, false, {24, 48}, D::Palette565,
       I::Palette, 0, NoFlags, {}},
      {"psd", IL_PSD, "Adobe Photoshop", Writer::DevIL, true, {32}, D::Palette565, I::Palette, 0,
       NoFlags, {}},
      {"tga", FIF_TARGA, "Truevision Targa", Writer::FreeImage, true, {8, 16, 24, 32},
       D::Palette555, I::Palette, 0, TgaFlags, {Compression("TGA Compression", {"None", "RLE"})}},
      {"tiff", FIF_TIFF, "Tagged Image File Format", Writer::FreeImage, false,
       {1, 4, 8, 24, 32, 48, 96}, D::Palette565, I::Palette, 0, TiffFlags,
       {Compression("TIFF Compression", {"None", "CCITTFAX3", "CCITTFAX4", "PACKBITS", "DEFLATE",
                                         "ADOBEDEFLATE", "LZW", "JPEG", "LOGLUV"}),
        List("TIFF Color Mode", "TIFF Color Mode", C::ColorMode, "Color Mode", {"RGB", "CMYK"})}},
      {"wbmp", FIF_WBMP, "Wireless Bitmap", Writer::FreeImage, false, {1}, D::Palette565,
       I::OneIsWhite, 0, NoFlags, {}},
      {"webp", FIF_WEBP, "Google WebP Image Format", Writer::FreeImage, true, {24, 32},
       D::Palette565, I::Palette, 0, WebpFlags, {Quality("WEBP Quality")}},
      {"xpm", FIF_XPM, "X11 Pixmap Format", Writer::FreeImage, false, {24}, D::Palette565,
       I::Palette, 0, NoFlags, {}},
  };
}

const std::vector<OutputFormat>& AllFormats() {
  // Built on the first call, whoever makes it, so lookups do not depend on InitOutputFormats
  // having run. As the table never changes afterwards, pointers and spans into it stay valid while
  // the program runs.
  static const std::vector<OutputFormat> table = BuildTable();
  return table;
}

}  // namespace

// The table is constant data, ready before start-up asks for it.
int InitOutputFormats() {
  (void)AllFormats();
  return 0;
}

std::span<const OutputFormat> OutputFormatTable() { return AllFormats(); }

// Compares the text, not the pointers, and in exact case: "jpg" is found, "JPG" and ".jpg" are
// not.
const OutputFormat* FindOutputFormat(const std::string& extension) {
  for (const OutputFormat& f : AllFormats()) {
    if (extension == f.extension) return &f;
  }
  return nullptr;
}

bool IsOutputFormat(const std::string& text) { return FindOutputFormat(text) != nullptr; }

// A depth of 0, which stands for automatic in the settings, is in no row's list and gives false.
bool IsAllowedDepth(const OutputFormat& format, int32_t bitsPerPixel) {
  for (int32_t depth : format.allowedDepths) {
    if (depth == bitsPerPixel) return true;
  }
  return false;
}

// Picks the smallest allowed depth that loses nothing, or else the deepest there is. For png, 16
// bits become 24; for jpg, 1 bit becomes 8 and 48 bits fall back to 24. An unknown extension gives
// 0, for which ConvertToOutputDepth returns no image.
int32_t NextAllowedBpp(const std::string& extension, int32_t sourceBpp) {
  const OutputFormat* format = FindOutputFormat(extension);
  if (format == nullptr || format->allowedDepths.empty()) return 0;
  for (int32_t depth : format->allowedDepths) {
    if (depth >= sourceBpp) return depth;
  }
  return format->allowedDepths.back();
}

// Reads the settings at the time of the call, whereas an OutputTarget keeps the flags it was
// filled with. 0 is the answer for an unknown extension but also a normal value, so it does not
// signal an error.
int32_t GetSaveFlags(const std::string& extension) {
  const OutputFormat* format = FindOutputFormat(extension);
  return format ? format->saveFlags(gSettings) : 0;
}

std::string DepthSettingKey(const OutputFormat& format) {
  return ToUpperAscii(format.extension) + " BPP";
}

bool FillOutputTarget(const std::string& extension, OutputTarget& target) {
  // Built apart: the extension may be the target's own.
  OutputTarget filled;
  filled.extension = extension;
  const OutputFormat* format = FindOutputFormat(extension);
  if (format != nullptr) {
    filled.formatId = format->formatId;
    // No setting for the extension counts as 0, the same as a stored 0: the depth is then
    // automatic.
    const int32_t* bpp = OutputBppSetting(gSettings, extension);
    filled.bitsPerPixel = bpp ? *bpp : 0;
    filled.saveFlags = format->saveFlags(gSettings);
    // With png set to 0 and a 16-bit source, this becomes 1 and ConvertToOutputDepth later stores
    // 24 as the target's depth.
    filled.automaticDepth = filled.bitsPerPixel == 0 ? 1 : 0;
  }
  // The whole target is replaced, even for an unknown extension, so no id, depth or flags of an
  // earlier run remain.
  target = std::move(filled);
  return format != nullptr;
}
