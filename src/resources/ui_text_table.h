// The texts of the desktop face and the console's status lines, as stored in the program.
#pragma once

#include <cstddef>

struct UiTextPair {
  const char* key;
  const char* text;
};

extern const UiTextPair kStoredUiTexts[];
extern const size_t kStoredUiTextCount;
