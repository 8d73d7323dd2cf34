#include "cli/option_words.h"

#include "core/option_values.h"
#include "core/output_formats.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

namespace W = WordCategory;

struct ParseCase {
  int category;
  const char* word;
  int32_t value;
};

TEST(OptionWordsTest, ParseOptionWord) {
  // A result of 0 may be a word's real value or mean that nothing matched, and the caller cannot
  // tell which. The surrounding spaces in " LANCZOS" are enough to give 0, and so is a category
  // outside the range, such as -1 or 23.
  const ParseCase cases[] = {
      {W::ResizeAlgorithm, "lanczos", 5},
      {W::ResizeAlgorithm, "Lanczos", 5},
      {W::ResizeAlgorithm, "LANCZOS", 5},
      {W::ResizeAlgorithm, " LANCZOS", 0},  // callers trim; the parser does not
      {W::ResizeAlgorithm, "LANCZOS ", 0},
      {W::ResizeAlgorithm, "ultra", 0},
      {W::WatermarkPosition, "BOTTOMRIGHT", 8},
      {W::WatermarkPosition, "nowhere", 0},
      {W::RawLoadAs, "48HS", 4},
      {W::RawLoadAs, "48", 5},
      {W::WatermarkSize, "FIXED", 0},
      {W::WatermarkSize, "SCALED", 0},
      {W::FrameType, "SOLID", 0},
      {W::WatermarkType, "IMAGE", 0},
      {W::WatermarkBoundary, "FRAME", 1},
      {W::FileTimestamp, "custom", 2},
      {W::FontEffect, "StrikeThrought", 2},
      // Every format's compression words are accepted, each with its own format's number.
      {W::CompressionMethod, "ZIP", 1},
      {W::CompressionMethod, "LZW", 6},
      {W::CompressionMethod, "zlib9", 3},
      {W::CompressionMethod, "RLE", 1},
      {W::CompressionMethod, "LOGLUV", 8},
      {W::CompressionMethod, "B44", 4},
      {W::CompressionMethod, "NONE", 0},
      {-1, "AUTO", 0},
      {23, "AUTO", 0},
      {W::DdsLoadAs, "", 0},
  };
  for (const ParseCase& c : cases) {
    EXPECT_EQ(ParseOptionWord(c.category, c.word), c.value) << c.category << " " << c.word;
  }
}

// The extension is filled in only for compression rows; the others leave it empty.
struct PrintCase {
  int category;
  int32_t value;
  const char* extension;
  const char* word;
};

TEST(OptionWordsTest, OptionValueToWord) {
  // Compression value 1 prints as "rle", "zip", "zlib1" or "ccittfax3" depending on the extension.
  // A value past a format's own list gives empty text even if another format uses it: 5 is a word
  // for tiff but not for png.
  const PrintCase cases[] = {
      {W::ResizeAlgorithm, 5, "", "lanczos"},
      {W::ResizeAlgorithm, 7, "", ""},
      {W::ResizeAlgorithm, -1, "", ""},
      {W::FontEffect, 2, "", "strikethrought"},
      {W::WatermarkType, 2, "", "image"},
      {W::FrameType, 1, "", "solid"},
      {W::WatermarkPosition, 8, "", "bottomright"},
      {W::FrameLoading, 0, "", "all"},
      {W::CompressionMethod, 1, "bmp", "rle"},
      {W::CompressionMethod, 1, "tga", "rle"},
      {W::CompressionMethod, 1, "exr", "zip"},
      {W::CompressionMethod, 1, "png", "zlib1"},
      {W::CompressionMethod, 1, "tiff", "ccittfax3"},
      {W::CompressionMethod, 5, "tiff", "adobedeflate"},
      {W::CompressionMethod, 5, "bmp", ""},
      {W::CompressionMethod, 5, "tga", ""},
      {W::CompressionMethod, 5, "exr", ""},
      {W::CompressionMethod, 5, "png", ""},
      {W::CompressionMethod, 6, "png", ""},  // "LZW" stored for png has no png word
      {W::CompressionMethod, 0, "jpg", ""},
      {W::CompressionMethod, 0, "BMP", ""},  // extensions are compared as listed
      {23, 0, "", ""},
      {-1, 0, "", ""},
  };
  for (const PrintCase& c : cases) {
    EXPECT_EQ(OptionValueToWord(c.category, c.value, c.extension), c.word)
        << c.category << " " << c.value << " " << c.extension;
  }
}

TEST(OptionWordsTest, EveryParseWordPrintsBackLowerCased) {
  for (int category = 0; category < kOptionWordCategoryCount; ++category) {
    // These categories cannot be parsed back to the same number. Compression needs an extension to
    // print, and "image" prints for 2 and "solid" for 1 while both parse to 0.
    if (category == W::CompressionMethod || category == W::FrameType ||
        category == W::WatermarkType) {
      continue;
    }
    // Empty text marks the end of a category, so values are tested from 0 up to the first one
    // without a word.
    for (int32_t value = 0;; ++value) {
      const std::string word = OptionValueToWord(category, value);
      if (word.empty()) break;
      // The first occurrence of a word wins, and words are unique within a category.
      EXPECT_EQ(ParseOptionWord(category, word), value) << category << " " << word;
    }
  }
}

struct NamedValue {
  int32_t value;
  const char* word;
};

struct CategoryNames {
  int category;
  const char* extension;           // the format whose list the compression category shows
  std::vector<NamedValue> values;  // every word of the list, in list order
};

// Code compares settings with these names, so each must stay the index of its word: a word
// inserted or moved in the list, or an enumerator renumbered, fails here.
TEST(OptionWordsTest, EnumeratorsAreTheIndexesOfTheirWords) {
  InitOutputFormats();
  const CategoryNames categories[] = {
      {W::DdsLoadAs,
       "",
       {{DdsLoadAs::Auto, "auto"}, {DdsLoadAs::Bgra, "bgra"}, {DdsLoadAs::Rgba, "rgba"}}},
      {W::RawLoadAs,
       "",
       {{RawLoadAs::Auto, "auto"},
        {RawLoadAs::Rgb8, "8"},
        {RawLoadAs::Rgb16, "16"},
        {RawLoadAs::Rgb24, "24"},
        {RawLoadAs::Rgb48HalfSize, "48hs"},
        {RawLoadAs::Rgb48, "48"}}},
      {W::FrameLoading,
       "",
       {{FrameLoading::All, "all"},
        {FrameLoading::First, "first"},
        {FrameLoading::Middle, "middle"},
        {FrameLoading::Last, "last"},
        {FrameLoading::Random, "random"}}},
      {W::ToneMapping,
       "",
       {{ToneMapping::None, "none"},
        {ToneMapping::Linear, "linear"},
        {ToneMapping::AdaptiveLogarithmic, "al"},
        {ToneMapping::DynamicRangeReduction, "drr"},
        {ToneMapping::GradientDomain, "gd"}}},
      {W::CompressionMethod, "bmp", {{BmpCompression::None, "none"}, {BmpCompression::Rle, "rle"}}},
      {W::CompressionMethod, "tga", {{TgaCompression::None, "none"}, {TgaCompression::Rle, "rle"}}},
      {W::CompressionMethod,
       "exr",
       {{ExrCompression::None, "none"},
        {ExrCompression::Zip, "zip"},
        {ExrCompression::Piz, "piz"},
        {ExrCompression::Pxr24, "pxr24"},
        {ExrCompression::B44, "b44"}}},
      {W::CompressionMethod,
       "png",
       {{PngCompression::None, "none"},
        {PngCompression::Zlib1, "zlib1"},
        {PngCompression::Zlib6, "zlib6"},
        {PngCompression::Zlib9, "zlib9"}}},
      {W::CompressionMethod,
       "tiff",
       {{TiffCompression::None, "none"},
        {TiffCompression::CcittFax3, "ccittfax3"},
        {TiffCompression::CcittFax4, "ccittfax4"},
        {TiffCompression::PackBits, "packbits"},
        {TiffCompression::Deflate, "deflate"},
        {TiffCompression::AdobeDeflate, "adobedeflate"},
        {TiffCompression::Lzw, "lzw"},
        {TiffCompression::Jpeg, "jpeg"},
        {TiffCompression::LogLuv, "logluv"}}},
      {W::ColorTable, "", {{ColorTable::Auto, "auto"}, {ColorTable::Exact, "exact"}}},
      {W::ColorMode,
       "",
       {{ColorMode::Rgb, "rgb"}, {ColorMode::Cmyk, "cmyk"}, {ColorMode::Lab, "lab"}}},
      {W::ChromaSubsampling,
       "",
       {{ChromaSubsampling::None, "none"},
        {ChromaSubsampling::Low, "low"},
        {ChromaSubsampling::Medium, "medium"},
        {ChromaSubsampling::High, "high"}}},
      {W::JpegSaveAs,
       "",
       {{JpegSaveAs::Standard, "standard"},
        {JpegSaveAs::Simple, "simple"},
        {JpegSaveAs::Optimized, "optimized"},
        {JpegSaveAs::Progressive, "progressive"}}},
      {W::RotationType,
       "",
       {{RotationType::Simple, "simple"}, {RotationType::Advanced, "advanced"}}},
      {W::SizeUnit, "", {{SizeUnit::Pixels, "pixels"}, {SizeUnit::Percent, "percent"}}},
      {W::ResizeType,
       "",
       {{ResizeType::AllImages, "allimages"}, {ResizeType::LargeImages, "largeimages"}}},
      {W::ResizeAlgorithm,
       "",
       {{ResizeAlgorithm::Box, "box"},
        {ResizeAlgorithm::Bilinear, "bilinear"},
        {ResizeAlgorithm::BSpline, "bspline"},
        {ResizeAlgorithm::Bicubic, "bicubic"},
        {ResizeAlgorithm::CatmullRom, "catmullrom"},
        {ResizeAlgorithm::Lanczos, "lanczos"}}},
      {W::DitherAlgorithm,
       "",
       {{DitherAlgorithm::FloydSteinberg, "fs"},
        {DitherAlgorithm::Bayer4, "bayer4"},
        {DitherAlgorithm::Bayer8, "bayer8"},
        {DitherAlgorithm::Bayer16, "bayer16"},
        {DitherAlgorithm::Cluster6, "cluster6"},
        {DitherAlgorithm::Cluster8, "cluster8"},
        {DitherAlgorithm::Cluster16, "cluster16"}}},
      {W::FrameType, "", {{FrameChoice::None, "none"}, {FrameChoice::Solid, "solid"}}},
      {W::WatermarkType,
       "",
       {{WatermarkKind::None, "none"},
        {WatermarkKind::Text, "text"},
        {WatermarkKind::Picture, "image"}}},
      {W::FontStyle,
       "",
       {{FontStyle::Regular, "regular"},
        {FontStyle::Bold, "bold"},
        {FontStyle::Italic, "italic"},
        {FontStyle::BoldItalic, "bolditalic"}}},
      {W::FontEffect,
       "",
       {{FontEffect::None, "none"},
        {FontEffect::Underline, "underline"},
        {FontEffect::StrikeOut, "strikethrought"}}},
      {W::TextAlignment,
       "",
       {{TextAlignment::Left, "left"},
        {TextAlignment::Center, "center"},
        {TextAlignment::Right, "right"}}},
      {W::WatermarkBoundary,
       "",
       {{WatermarkBoundary::Image, "image"}, {WatermarkBoundary::Frame, "frame"}}},
      {W::WatermarkPosition,
       "",
       {{WatermarkPosition::TopLeft, "topleft"},
        {WatermarkPosition::TopCenter, "topcenter"},
        {WatermarkPosition::TopRight, "topright"},
        {WatermarkPosition::MiddleLeft, "middleleft"},
        {WatermarkPosition::MiddleCenter, "middlecenter"},
        {WatermarkPosition::MiddleRight, "middleright"},
        {WatermarkPosition::BottomLeft, "bottomleft"},
        {WatermarkPosition::BottomCenter, "bottomcenter"},
        {WatermarkPosition::BottomRight, "bottomright"}}},
      // Scaled follows the list without a word of its own.
      {W::WatermarkSize, "", {{WatermarkSize::Fixed, "fixed"}}},
      {W::FileTimestamp,
       "",
       {{FileTimestamp::Current, "current"},
        {FileTimestamp::Original, "original"},
        {FileTimestamp::Custom, "custom"}}},
  };
  std::vector<bool> covered(kOptionWordCategoryCount, false);
  for (const CategoryNames& c : categories) {
    covered[static_cast<size_t>(c.category)] = true;
    for (size_t i = 0; i < c.values.size(); ++i) {
      const NamedValue& v = c.values[i];
      EXPECT_EQ(v.value, static_cast<int32_t>(i)) << c.category << " " << v.word;
      EXPECT_EQ(OptionValueToWord(c.category, v.value, c.extension), v.word)
          << c.category << " " << c.extension << " " << v.value;
      // The printing-only lists have no parse words.
      if (c.category != W::FrameType && c.category != W::WatermarkType) {
        EXPECT_EQ(ParseOptionWord(c.category, v.word), v.value) << c.category << " " << v.word;
      }
    }
    EXPECT_EQ(OptionValueToWord(c.category, static_cast<int32_t>(c.values.size()), c.extension), "")
        << "a word without a name in category " << c.category << " " << c.extension;
  }
  for (int category = 0; category < kOptionWordCategoryCount; ++category) {
    EXPECT_TRUE(covered[static_cast<size_t>(category)])
        << "category " << category << " has no names";
  }
}

TEST(OptionWordsTest, IsValidBpp) {
  // The formats have to be set up first, as the accepted depths belong to them. They differ by
  // format: 32 is valid for bmp but not for jpg, and 0 is accepted for both.
  InitOutputFormats();
  const struct {
    const char* extension;
    int32_t bpp;
    bool valid;
  } cases[] = {
      {"bmp", 0, true},   {"bmp", 1, true},  {"bmp", 32, true}, {"bmp", 2, false},
      {"bmp", -1, false}, {"jpg", 32, false}, {"jpg", 8, true}, {"jpg", 24, true},
      {"jpg", 0, true},   {"ico", 4, true},  {"ico", 3, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsValidBpp(c.extension, c.bpp), c.valid) << c.extension << " " << c.bpp;
  }
}

}  // namespace
