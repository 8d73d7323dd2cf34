/*
 * Maps a colour's RRGGBB text to the interface text shown for it by a linear search of one fixed
 * table, with the hexadecimal text itself as the fallback.
 */
#include "app/color_names.h"

#include "core/ui_texts.h"
#include "platform/text.h"

namespace {

constexpr NamedColor kNamedColors[] = {
    {"000000", "Black"},  {"C0C0C0", "Silver"}, {"808080", "Gray"},   {"FFFFFF", "White"},
    {"800000", "Maroon"}, {"FF0000", "Red"},    {"800080", "Purple"}, {"FF00FF", "Fuchsia"},
    {"008000", "Green"},  {"00FF00", "Lime"},   {"808000", "Olive"},  {"FFFF00", "Yellow"},
    {"000080", "Navy"},   {"0000FF", "Blue"},   {"008080", "Teal"},   {"00FFFF", "Aqua"},
    {"FF8000", "Orange"}, {"804000", "Brown"},  {"8000FF", "Violet"},
};

}  // namespace

std::span<const NamedColor> NamedColors() { return kNamedColors; }

std::string GetColorName(std::string_view hexText) {
  const std::string upper = ToUpperText(hexText);
  // The comparison is exact after upper-casing, so table entries must stay upper case: ff8000
  // finds Orange, while 123abc falls through and ends in #123ABC.
  for (const NamedColor& named : kNamedColors) {
    if (upper == named.hex) return GetUiText("Preferences", named.key);
  }
  return GetUiText("Preferences", "Color") + " #" + upper;
}
