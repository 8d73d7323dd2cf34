#include "cli/debug_listing.h"

#include "cli/option_words.h"
#include "core/output_formats.h"
#include "platform/text.h"

#include <cstdio>

namespace {

namespace W = WordCategory;

std::string Number(int32_t value) { return std::to_string(value); }
std::string Flag(int32_t value) { return value ? "1" : "0"; }

struct Lines {
  std::vector<std::string> out;
  // Labels bring their own colon and space; nothing is put between label and value.
  void Add(const char* label, const std::string& value) { out.push_back(label + value); }
};

void AddFormatBlock(Lines& l, const AppSettings& s, const std::string& ext) {
  const OutputFormat* format = FindOutputFormat(ext);
  // An unknown extension yields an empty block, not an error.
  if (format == nullptr) return;
  // The depth line leads every format block.
  const std::string bppKey = DepthSettingKey(*format);
  const SettingDef* bpp = FindSetting("Output", bppKey);
  // The setting key itself is the label here, while the options below use their listingLabel.
  l.out.push_back(bppKey + ": " + Number(bpp ? GetSettingInt(s, *bpp) : 0));
  for (const FormatOption& option : format->options) {
    const SettingDef* def = option.key ? FindSetting("Output", option.key) : nullptr;
    if (def == nullptr) continue;
    const int32_t value = GetSettingInt(s, *def);
    std::string text;
    switch (option.kind) {
      case FormatOptionKind::Number: text = Number(value); break;
      case FormatOptionKind::Flag: text = Flag(value); break;
      // The extension goes along because the compression words depend on the output format.
      case FormatOptionKind::Word: text = OptionValueToWord(option.wordCategory, value, ext); break;
      // Inside the switch, continue goes on with the next option of the loop, so no line is added.
      case FormatOptionKind::Shown: continue;
    }
    l.out.push_back(std::string(option.listingLabel) + ": " + text);
  }
}

// The anchor lines that the text and the picture watermark share.
void AddPlacement(Lines& l, int32_t boundary, int32_t position, int32_t x, int32_t y,
                  int32_t rotation, int32_t size) {
  // The six numbers share one type, so a swapped argument at a call would compile and show up only
  // as a wrong line. Offsets 10 and -5 print as "10/-5".
  l.Add("Watermark boundary: ", OptionValueToWord(W::WatermarkBoundary, boundary));
  l.Add("Watermark position: ", OptionValueToWord(W::WatermarkPosition, position));
  l.Add("Watermark offset (x/y): ", Number(x) + "/" + Number(y));
  l.Add("Watermark rotation: ", Number(rotation));
  l.Add("Watermark size/mode: ", OptionValueToWord(W::WatermarkSize, size));
}

}  // namespace

std::string FormatGamma(float gamma) {
  char buffer[64];
  // Rounds for display only: 9.994 is listed as 9.99 though it lies above the batch driver's upper
  // limit. The buffer has room for the largest float, 39 digits before the point, with sign and
  // decimals.
  snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(gamma));
  return buffer;
}

std::vector<std::string> DebugListingLines(ListingBlock block, const AppSettings& s,
                                           const std::string& ext) {
  Lines l;
  switch (block) {
    case ListingBlock::InputOptions:
      l.Add("ICO Frame Loading: ", OptionValueToWord(W::FrameLoading, s.icoFrameLoading));
      break;
    case ListingBlock::Format: AddFormatBlock(l, s, ext); break;
    case ListingBlock::Rotation:
      l.Add("Image Rotation Type: ", OptionValueToWord(W::RotationType, s.imageRotationType));
      l.Add("Image Rotation: ", Number(s.imageRotation));
      l.Add("Image Rotation Back Color: ", s.imageRotationBackColor);
      break;
    case ListingBlock::Width:
      l.Add("Width: ", Number(s.imageWidth) + " " + OptionValueToWord(W::SizeUnit, s.imageWidthUnit));
      break;
    case ListingBlock::Height:
      l.Add("Height: ",
            Number(s.imageHeight) + " " + OptionValueToWord(W::SizeUnit, s.imageHeightUnit));
      break;
    case ListingBlock::ResizeRest:
      l.Add("Keep Aspect Ratio: ", Flag(s.keepAspectRatio));
      l.Add("Image Resize Type: ", OptionValueToWord(W::ResizeType, s.imageResizeType));
      l.Add("Image Resize Algorithm: ",
            OptionValueToWord(W::ResizeAlgorithm, s.imageResizeAlgorithm));
      break;
    case ListingBlock::Flip:
      l.Add("Flip Horizontal: ", Flag(s.doImageFlipHorizontal));
      l.Add("Flip Vertical: ", Flag(s.doImageFlipVertical));
      break;
    case ListingBlock::Brightness: l.Add("Brightness: ", Number(s.imageBrightness)); break;
    case ListingBlock::Contrast: l.Add("Contrast: ", Number(s.imageContrast)); break;
    case ListingBlock::Gamma: l.Add("Gamma: ", FormatGamma(s.imageGamma)); break;
    case ListingBlock::Invert: l.Add("Invert: ", Flag(s.imageInvert)); break;
    case ListingBlock::Greyscale: l.Add("Greyscale: ", Flag(s.doImageGreyscale)); break;
    case ListingBlock::Threshold: l.Add("Image Threshold: ", Number(s.imageThreshold)); break;
    case ListingBlock::Dither:
      l.Add("Image Dithering Algorithm: ",
            OptionValueToWord(W::DitherAlgorithm, s.imageDitherAlgorithm));
      break;
    case ListingBlock::Frame:
      l.Add("Frame: ", OptionValueToWord(W::FrameType, s.doFrame));
      if (s.doFrame == FrameChoice::Solid) {
        l.Add("Frame left: ", Number(s.solidLeft));
        l.Add("Frame right: ", Number(s.solidRight));
        l.Add("Frame top: ", Number(s.solidTop));
        l.Add("Frame bottom: ", Number(s.solidBottom));
        l.Add("Frame left color: ", s.solidLeftColor);
        l.Add("Frame right color: ", s.solidRightColor);
        l.Add("Frame top color: ", s.solidTopColor);
        l.Add("Frame bottom color: ", s.solidBottomColor);
        l.Add("Frame opacity: ", Number(s.solidOpacity));
      }
      break;
    case ListingBlock::WatermarkType:
      l.Add("Watermark: ", OptionValueToWord(W::WatermarkType, s.doWatermark));
      break;
    case ListingBlock::TextWatermark:
      l.Add("Watermark text: ", s.wmText);
      l.Add("Watermark font: ", s.wmFont);
      l.Add("Watermark font size: ", Number(s.wmFontSize));
      l.Add("Watermark font leading: ", Number(s.wmFontLeading));
      l.Add("Watermark font color: ", s.wmFontColor);
      l.Add("Watermark font style: ", OptionValueToWord(W::FontStyle, s.wmFontStyle));
      l.Add("Watermark font effect: ", OptionValueToWord(W::FontEffect, s.wmFontEffect));
      l.Add("Watermark text antialiasing: ", Flag(s.wmTextAntialiasing));
      l.Add("Watermark text alignment: ", OptionValueToWord(W::TextAlignment, s.wmTextAlignment));
      l.Add("Watermark text padding: ", Number(s.wmTextPadding));
      l.Add("Watermark text opacity: ", Number(s.wmTextOpacity));
      l.Add("Watermark background color: ", s.wmBackColor);
      l.Add("Watermark background opacity: ", Number(s.wmBackOpacity));
      AddPlacement(l, s.wmTextBoundary, s.wmTextPosition, s.wmTextXOffset, s.wmTextYOffset,
                   s.wmTextRotation, s.wmTextSize);
      break;
    case ListingBlock::ImageWatermark:
      l.Add("Watermark image: ", s.wmImage);
      l.Add("Watermark greyscale: ", Flag(s.wmImageGreyscale));
      l.Add("Watermark opacity: ", Number(s.wmImageOpacity));
      AddPlacement(l, s.wmImageBoundary, s.wmImagePosition, s.wmImageXOffset, s.wmImageYOffset,
                   s.wmImageRotation, s.wmImageSize);
      break;
    case ListingBlock::Naming:
      l.Add("Filename Mask: ", s.filenameMask);
      l.Add("File Timestamp: ", OptionValueToWord(W::FileTimestamp, s.fileTimestamp));
      if (s.fileTimestamp == FileTimestamp::Custom) l.Add("Custom Timestamp: ", Number(s.customTimestamp));
      l.Add("Keep Subfolders: ", Flag(s.keepSubfolders));
      break;
  }
  return l.out;
}
