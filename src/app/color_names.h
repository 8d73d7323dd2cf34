// The names the Preferences window gives to colours in its colour boxes.
#pragma once

#include <span>
#include <string>
#include <string_view>

struct NamedColor {
  const char* hex;  // upper-case RRGGBB
  const char* key;  // text of group "Preferences"
};

// The 19 colours that have a name.
std::span<const NamedColor> NamedColors();

// The "Preferences" text of a named colour (matched without regard to case), otherwise the
// "Color" text, " #" and the upper-cased text, whatever its length.
std::string GetColorName(std::string_view hexText);
