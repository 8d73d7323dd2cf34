#include "core/convert_image.h"

#include "core/app_settings.h"
#include "core/bitmap.h"
#include "core/bmp_rle.h"
#include "core/conversion_job.h"
#include "core/devil_writer.h"
#include "core/drawn_layer.h"
#include "core/frame_step.h"
#include "core/freeimage_save.h"
#include "core/icon_writer.h"
#include "core/icon_validation.h"
#include "core/image_steps.h"
#include "core/jpeg_xr_writer.h"
#include "core/output_depth.h"
#include "core/output_formats.h"
#include "core/output_naming.h"
#include "core/temporary_file_guard.h"
#include "core/watermark_step.h"
#include "platform/file_system.h"
#include "platform/jpeg2000_encoder.h"
#include "platform/png_writer.h"
#include "platform/text.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// The opened icon: the file's bytes as read and validated once, the plain reading of them, and
// (only when some frame needs it) a second reading of the same bytes that turns the AND mask of
// low-depth frames into alpha. Each reading has a stream of its own, so neither moves the
// other's position.
struct OpenedIcon {
  std::string bytes;
  MemoryStream plainStream;
  FIMULTIBITMAP* multi = nullptr;
  Bitmap single;
  MemoryStream maskedStream;
  FIMULTIBITMAP* maskedMulti = nullptr;
  Bitmap maskedSingle;
  bool maskedTried = false;
  int pages = 0;

  // The pages are read from the streams, which read the bytes: both outlive the readings.
  ~OpenedIcon() {
    if (multi) FreeImage_CloseMultiBitmap(multi, 0);
    if (maskedMulti) FreeImage_CloseMultiBitmap(maskedMulti, 0);
  }
};

bool OpenIcon(OpenedIcon* icon) {
  icon->plainStream = OpenMemoryStream(icon->bytes);
  if (!icon->plainStream) return false;
  icon->multi = FreeImage_LoadMultiBitmapFromMemory(FIF_ICO, icon->plainStream.get(), 0);
  if (icon->multi) {
    icon->pages = FreeImage_GetPageCount(icon->multi);
  } else {
    FreeImage_SeekMemory(icon->plainStream.get(), 0, SEEK_SET);
    icon->single.reset(FreeImage_LoadFromMemory(FIF_ICO, icon->plainStream.get(), 0));
    if (icon->single) icon->pages = 1;
  }
  return icon->pages > 0;
}

Bitmap ClonePage(FIMULTIBITMAP* multi, int index) {
  FIBITMAP* page = FreeImage_LockPage(multi, index);
  if (!page) return Bitmap();
  Bitmap copy(FreeImage_Clone(page));
  FreeImage_UnlockPage(multi, page, FALSE);
  return copy;
}

Bitmap LoadPage(OpenedIcon* icon, int index, bool masked) {
  if (masked) {
    if (!icon->maskedTried) {
      icon->maskedTried = true;
      icon->maskedStream = OpenMemoryStream(icon->bytes);
      if (icon->maskedStream && icon->multi) {
        icon->maskedMulti = FreeImage_LoadMultiBitmapFromMemory(FIF_ICO, icon->maskedStream.get(), ICO_MAKEALPHA);
      } else if (icon->maskedStream) {
        icon->maskedSingle.reset(FreeImage_LoadFromMemory(FIF_ICO, icon->maskedStream.get(), ICO_MAKEALPHA));
      }
    }
    if (icon->maskedMulti && index < FreeImage_GetPageCount(icon->maskedMulti)) {
      return ClonePage(icon->maskedMulti, index);
    }
    if (icon->maskedSingle && index == 0) return Bitmap(FreeImage_Clone(icon->maskedSingle.get()));
    // Without the second reading the plain page is still better than none.
  }
  if (icon->multi) return ClonePage(icon->multi, index);
  if (index == 0 && icon->single) return std::move(icon->single);
  return Bitmap();
}

// The library reads a 16-bit icon page without colour masks, which its BMP writer would store as
// they are, and no reader makes a picture of zero masks: give the page the 5-5-5 masks its
// pixels have (through 24 bits, which changes no value).
Bitmap WithColourMasks(Bitmap page) {
  if (!page || FreeImage_GetBPP(page.get()) != 16 || FreeImage_GetGreenMask(page.get()) != 0) {
    return page;
  }
  Bitmap wide(FreeImage_ConvertTo24Bits(page.get()));
  if (!wide) return Bitmap();
  return Bitmap(FreeImage_ConvertTo16Bits555(wide.get()));
}

std::vector<int> ChoosePages(int pages, int mode) {
  std::vector<int> chosen;
  switch (mode) {
    case FrameLoading::First: chosen.push_back(0); break;
    case FrameLoading::Middle: chosen.push_back((pages + 1) / 2 - 1); break;
    case FrameLoading::Last: chosen.push_back(pages - 1); break;
    case FrameLoading::Random: chosen.push_back(RandomBetween(1, pages) - 1); break;
    default:
      for (int i = 0; i < pages; ++i) chosen.push_back(i);
      break;
  }
  return chosen;
}

bool EndsWithIgnoreCase(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         EqualsIgnoreCaseAscii(std::string_view(text).substr(text.size() - tail.size()), tail);
}

// The writer of the format's table row, with the library's writer wherever it works.
bool WritePage(const OutputFormat& format, FIBITMAP* image, const std::string& path) {
  switch (format.writer) {
    case OutputWriter::Bitmap:
      if (gJob.target.bitsPerPixel == 8 && gSettings.bmpColorTable == ColorTable::Exact) {
        return SaveBmpExactPalette(image, path);
      }
      if (BmpNeedsOwnRle8(image, gJob.target.saveFlags)) {
        return SaveBmpFile(image, gJob.target.saveFlags, path);
      }
      break;
    case OutputWriter::Icon:
      if (!LibraryWritesIconPage(image)) return WriteIconFile(image, path);
      break;
    case OutputWriter::Jpeg2000:
    {
      // The library refuses pages below 32 px on a side, and on small pages its headers take
      // most of its 16:1 budget and leave a grey smear (24 bits at 32 px, grey at 48 px).
      // OpenJPEG, which budgets the pixels alone, writes those.
      const uint64_t width = FreeImage_GetWidth(image);
      const uint64_t height = FreeImage_GetHeight(image);
      const uint64_t budget = width * height * FreeImage_GetBPP(image) / 8 / 16;
      if (width < 32 || height < 32 || budget < 320) {
        return WriteJpeg2000(image, path, format.formatId == FIF_JP2);
      }
      break;
    }
    case OutputWriter::JpegXr: return WriteJpegXr(image, path);
    case OutputWriter::Png: return WritePng(image, path, gJob.target.saveFlags);
    case OutputWriter::Pfm:
      // The page is released after saving, so turning it over in place changes nothing else.
      if (!FreeImage_FlipVertical(image)) return false;
      break;
    case OutputWriter::FreeImage:
    case OutputWriter::DevIL: break;
  }
  return SaveWithFreeImage(static_cast<FREE_IMAGE_FORMAT>(gJob.target.formatId), image, path,
                           gJob.target.saveFlags);
}

// Saves into tempPath, then moves the file into place: a failed save (the library truncates its
// target before it knows it can write the depth; a full disk cuts a page short) must not destroy
// an existing output.
bool SaveViaTemp(const OutputFormat& format, FIBITMAP* image, const std::string& outputPath,
                 const std::string& tempPath) {
  if (WritePage(format, image, tempPath)) return MoveIntoPlace(tempPath, outputPath);
  RemoveFile(tempPath);
  return false;
}

int Luma(const RGBQUAD& c) { return c.rgbRed * 2126 + c.rgbGreen * 7152 + c.rgbBlue * 722; }

// The netpbm, WBMP and JPEG-2000 writers store pixel indices without the palette: pbm reads bit 1
// as black and wbmp as white, pgm reads an index as a grey level, and the JPEG-2000 coder refuses
// a colour palette. Each gets the form it reads, so the file shows the picture.
Bitmap FitToWriter(Bitmap image, IndexForm form) {
  if (!image || FreeImage_GetImageType(image.get()) != FIT_BITMAP) return image;
  const unsigned bpp = FreeImage_GetBPP(image.get());
  if (bpp == 1 && (form == IndexForm::OneIsBlack || form == IndexForm::OneIsWhite)) {
    RGBQUAD* pal = FreeImage_GetPalette(image.get());
    const int l0 = Luma(pal[0]);
    const int l1 = Luma(pal[1]);
    if (form == IndexForm::OneIsBlack ? l0 < l1 : l1 < l0) {
      const unsigned line = FreeImage_GetLine(image.get());
      for (unsigned y = 0; y < FreeImage_GetHeight(image.get()); ++y) {
        BYTE* row = FreeImage_GetScanLine(image.get(), y);
        for (unsigned i = 0; i < line; ++i) row[i] = static_cast<BYTE>(~row[i]);
      }
      std::swap(pal[0], pal[1]);
    }
    return image;
  }
  if (bpp == 8 && form == IndexForm::GreyLevels &&
      FreeImage_GetColorType(image.get()) != FIC_MINISBLACK) {
    return Bitmap(FreeImage_ConvertToGreyscale(image.get()));
  }
  return image;
}

}  // namespace

std::string AddFrameSuffix(const std::string& path, const std::string& extension, int frame) {
  const std::string suffix = "[" + std::to_string(frame) + "]";
  const std::string tail = "." + extension;
  const std::string name = FilePart(path);
  if (!extension.empty() && EndsWithIgnoreCase(name, tail)) {
    return path.substr(0, path.size() - tail.size()) + suffix + path.substr(path.size() - tail.size());
  }
  return path + suffix;
}

bool ConvertImageFile() {
  gConvertResult.writtenPaths.clear();
  const std::string path = gJob.currentFile;

  std::vector<IconFrameInfo> frames;
  OpenedIcon icon;
  if (!ReadValidIconFile(path, &icon.bytes, &frames)) return false;
  if (!OpenIcon(&icon)) return false;

  const int setting = gSettings.icoFrameLoading;
  const int mode =
      setting >= FrameLoading::First && setting <= FrameLoading::Random ? setting : FrameLoading::All;
  const std::string& ext = gJob.target.extension;
  const OutputFormat* format = FindOutputFormat(ext);
  if (format == nullptr) return false;
  const bool suffixFrames =
      mode == FrameLoading::All && icon.pages >= 2 &&
      ToLowerAscii(gSettings.filenameMask).find("%frame%") == std::string::npos;

  int attempted = 0;
  int saved = 0;
  for (int index : ChoosePages(icon.pages, mode)) {
    // A paletted or high-colour frame carries its transparency in the AND mask, which the plain
    // reading drops.
    const bool masked = index < static_cast<int>(frames.size()) && !frames[index].png &&
                        frames[index].bitCount < 32 && frames[index].maskHasTransparency;
    Bitmap image = WithColourMasks(LoadPage(&icon, index, masked));
    int w = image ? static_cast<int>(FreeImage_GetWidth(image.get())) : 0;
    int h = image ? static_cast<int>(FreeImage_GetHeight(image.get())) : 0;
    gJob.sourceBitDepth = image ? static_cast<int32_t>(FreeImage_GetBPP(image.get())) : 0;
    if (w == 0 || h == 0) continue;
    ++attempted;

    image = RotateImageToSettings(std::move(image));
    w = static_cast<int>(FreeImage_GetWidth(image.get()));
    h = static_cast<int>(FreeImage_GetHeight(image.get()));
    image = ResizeImageToSettings(std::move(image), w, h);
    w = static_cast<int>(FreeImage_GetWidth(image.get()));
    h = static_cast<int>(FreeImage_GetHeight(image.get()));

    const int side = format->maxSide;
    if (image && side > 0 && (w > side || h > side)) {
      image.reset(FreeImage_Rescale(image.get(), side, side, FILTER_BICUBIC));
      w = h = side;
    }
    if (image && FreeImage_IsTransparent(image.get()) && !format->keepsAlpha) {
      image = CompositeOnWhite(std::move(image));
    }

    image = ApplyFlip(std::move(image));
    image = AdjustImageColors(std::move(image));
    image = ApplyGreyscale(std::move(image));
    image = ApplyThreshold(std::move(image));
    image = ApplyDither(std::move(image));
    image = ApplyFrame(std::move(image), w, h);
    gJob.imageWidth = w;
    gJob.imageHeight = h;
    gJob.frameNumber = index + 1;
    image = ApplyWatermark(std::move(image), w, h);
    image = ConvertToOutputDepth(std::move(image));

    gJob.outputPath = MakeOutputPath();
    gJob.tempOutputPath = MakeTempOutputPath();
    if (suffixFrames) gJob.outputPath = AddFrameSuffix(gJob.outputPath, ext, index + 1);
    const std::string& out = gJob.outputPath;

    // With the default mask an ico written into its own folder would be the input itself. A
    // name that climbs out of the output folder (a shared profile's mask) is not written at all.
    if (!image || IsSameFile(out, path) || !StaysInOutputFolder(out)) continue;
    image = FitToWriter(std::move(image), format->indexForm);

    const TemporaryFileGuard temporary(gJob.tempOutputPath);
    bool ok = false;
    if (format->writer == OutputWriter::DevIL) {
      const DevilSaveResult r =
          SaveWithDevil(image.get(), gJob.target.formatId, out, gJob.tempOutputPath);
      if (r == DevilSaveResult::NoMemory) return false;
      ok = r == DevilSaveResult::Saved;
    } else {
      ok = SaveViaTemp(*format, image.get(), out, gJob.tempOutputPath);
    }
    if (ok) {
      ++saved;
      gConvertResult.writtenPaths.push_back(out);
    }
  }
  return attempted > 0 && saved == attempted;
}
