// The upper-case words that name the values of multiple-choice settings on the command line and
// in profiles, and their lower-case form in the debug listing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/word_categories.h"

// The value of the word in that category (ASCII case-insensitive, not trimmed); 0 when the word
// is not one of the category's parse words.
int32_t ParseOptionWord(int category, std::string_view word);

// The lower-case word of the value; the output extension picks the format's own list in the
// compression category. Empty when the value has no word.
std::string OptionValueToWord(int category, int32_t value, std::string_view outputExtension = {});

// True for 0 (automatic depth) or one of the depths the output format accepts. The extension
// must be one of the output formats.
bool IsValidBpp(const std::string& outputExtension, int32_t bitsPerPixel);
