#include "core/hex_color.h"

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A pair reads up to its first non-digit, so "8G" is 8 and "G8" is 0.
uint32_t ReadPair(std::string_view pair) {
  uint32_t value = 0;
  for (char c : pair) {
    int d = HexDigit(c);
    if (d < 0) break;
    value = value * 16 + static_cast<uint32_t>(d);
  }
  return value;
}

}  // namespace

uint32_t HexToRGB(std::string_view text) {
  if (text.size() != 6) return 0;
  return ReadPair(text.substr(0, 2)) | (ReadPair(text.substr(2, 2)) << 8) | (ReadPair(text.substr(4, 2)) << 16);
}

uint32_t HexToRGBA(std::string_view text, int alpha) {
  if (alpha < 0) alpha = 0;
  if (alpha > 255) alpha = 255;
  return HexToRGB(text) | (static_cast<uint32_t>(alpha) << 24);
}

std::string ColorToHex(uint32_t color) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (uint8_t channel : {ColorRed(color), ColorGreen(color), ColorBlue(color)}) {
    out += kDigits[channel >> 4];
    out += kDigits[channel & 0x0F];
  }
  return out;
}
