/*
 * Turns option words into setting numbers and back through one set of word lists, where a word's
 * position in its list is its number. Compression is the exception: parsing searches one merged
 * table, while the way back reads the items of the given output format, because the same number
 * means different methods in different formats. A word that is not recognised parses to 0, the
 * same result as a list's first word, so a caller cannot tell the two apart.
 */
#include "cli/option_words.h"

#include "core/output_formats.h"
#include "platform/text.h"

#include <array>
#include <initializer_list>

namespace {

using WordList = std::initializer_list<const char*>;

// Index = value, except for compression, whose words are per format.
const std::array<WordList, kOptionWordCategoryCount> kWords = {{
    {"AUTO", "BGRA", "RGBA"},
    {"AUTO", "8", "16", "24", "48HS", "48"},
    {"ALL", "FIRST", "MIDDLE", "LAST", "RANDOM"},
    {"NONE", "LINEAR", "AL", "DRR", "GD"},
    {},
    {"AUTO", "EXACT"},
    {"RGB", "CMYK", "LAB"},
    {"NONE", "LOW", "MEDIUM", "HIGH"},
    {"STANDARD", "SIMPLE", "OPTIMIZED", "PROGRESSIVE"},
    {"SIMPLE", "ADVANCED"},
    {"PIXELS", "PERCENT"},
    {"ALLIMAGES", "LARGEIMAGES"},
    {"BOX", "BILINEAR", "BSPLINE", "BICUBIC", "CATMULLROM", "LANCZOS"},
    {"FS", "BAYER4", "BAYER8", "BAYER16", "CLUSTER6", "CLUSTER8", "CLUSTER16"},
    {"NONE", "SOLID"},
    {"NONE", "TEXT", "IMAGE"},
    {"REGULAR", "BOLD", "ITALIC", "BOLDITALIC"},
    {"NONE", "UNDERLINE", "STRIKETHROUGHT"},
    {"LEFT", "CENTER", "RIGHT"},
    {"IMAGE", "FRAME"},
    {"TOPLEFT", "TOPCENTER", "TOPRIGHT", "MIDDLELEFT", "MIDDLECENTER", "MIDDLERIGHT", "BOTTOMLEFT",
     "BOTTOMCENTER", "BOTTOMRIGHT"},
    {"FIXED"},
    {"CURRENT", "ORIGINAL", "CUSTOM"},
}};

// Numbers repeat across formats: RLE, ZIP, ZLIB1 and CCITTFAX3 are all 1. That is why this table
// serves parsing only and cannot be searched backwards.
struct ValuedWord {
  const char* word;
  int32_t value;
};

// The parser does not know which format a compression word is meant for, so it takes every
// format's words, each with the number it has in its own format.
const ValuedWord kCompressionParse[] = {
    {"NONE", 0},      {"RLE", 1},       {"ZIP", 1},      {"PIZ", 2},          {"PXR24", 3},
    {"B44", 4},       {"ZLIB1", 1},     {"ZLIB6", 2},    {"ZLIB9", 3},        {"CCITTFAX3", 1},
    {"CCITTFAX4", 2}, {"PACKBITS", 3},  {"DEFLATE", 4},  {"ADOBEDEFLATE", 5}, {"LZW", 6},
    {"JPEG", 7},      {"LOGLUV", 8},
};

const char* WordAt(WordList words, int32_t value) {
  if (value < 0 || static_cast<size_t>(value) >= words.size()) return nullptr;
  return words.begin()[value];
}

}  // namespace

int32_t ParseOptionWord(int category, std::string_view word) {
  if (category < 0 || category >= kOptionWordCategoryCount) return 0;
  // These two lists serve only OptionValueToWord; parsing gives 0 even for a word they hold, such
  // as SOLID.
  if (category == WordCategory::FrameType || category == WordCategory::WatermarkType) return 0;
  const std::string upper = ToUpperAscii(word);
  if (category == WordCategory::CompressionMethod) {
    for (const ValuedWord& w : kCompressionParse) {
      if (upper == w.word) return w.value;
    }
    return 0;
  }
  int32_t value = 0;
  for (const char* w : kWords[category]) {
    // The result is the position, not the number the word spells: in the depth list "24" gives 3
    // and "48" gives 5.
    if (upper == w) return value;
    ++value;
  }
  return 0;
}

std::string OptionValueToWord(int category, int32_t value, std::string_view outputExtension) {
  if (category < 0 || category >= kOptionWordCategoryCount) return {};
  const char* word = nullptr;
  if (category == WordCategory::CompressionMethod) {
    // Each format numbers its methods from 0 on its own, in the items of its compression row.
    const OutputFormat* format = FindOutputFormat(std::string(outputExtension));
    if (format == nullptr) return {};
    for (const FormatOption& option : format->options) {
      if (option.wordCategory != WordCategory::CompressionMethod) continue;
      // An index past the format's items leaves the word null, which ends as an empty string.
      if (value >= 0 && static_cast<size_t>(value) < option.pageItems.size()) {
        word = option.pageItems[static_cast<size_t>(value)];
      }
    }
  } else {
    word = WordAt(kWords[category], value);
  }
  return word ? ToLowerAscii(word) : std::string();
}
