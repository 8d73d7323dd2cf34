/*
 * Converts option words to numbers and back and checks which colour depths a format accepts.
 * Parsing ignores case and needs only the category, while printing a compression word also needs
 * the format, because formats reuse the same numbers. Failure has no separate signal: an unknown
 * word parses to 0 and an unknown value prints as empty text. Some words therefore do not survive
 * the round trip, and those categories are left out of the loop that tests it.
 */
#include "cli/option_words.h"

#include "core/output_formats.h"

#include <gtest/gtest.h>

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
