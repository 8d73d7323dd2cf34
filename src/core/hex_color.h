// HexColor: every colour is kept as text of six hexadecimal digits, RRGGBB. In memory a colour
// is packed with red in the low byte: red + green * 256 + blue * 65536 (+ alpha * 16777216).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A text that is not exactly six characters long reads as black.
uint32_t HexToRGB(std::string_view text);
// The same with alpha (clamped to 0..255) in the top byte.
uint32_t HexToRGBA(std::string_view text, int alpha);
// Upper-case RRGGBB of the low 24 bits.
std::string ColorToHex(uint32_t color);

inline uint8_t ColorRed(uint32_t c) { return static_cast<uint8_t>(c & 0xFF); }
inline uint8_t ColorGreen(uint32_t c) { return static_cast<uint8_t>((c >> 8) & 0xFF); }
inline uint8_t ColorBlue(uint32_t c) { return static_cast<uint8_t>((c >> 16) & 0xFF); }
