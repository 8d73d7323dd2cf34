#include "core/hex_color.h"

#include "platform/text.h"

#include <vector>

namespace {

// A pair reads up to its first non-digit, so "8G" is 8 and "G8" is 0.
uint32_t ReadPair(char32_t first, char32_t second) {
  int hi = HexDigitValue(first);
  if (hi < 0) return 0;
  int lo = HexDigitValue(second);
  return lo < 0 ? static_cast<uint32_t>(hi) : static_cast<uint32_t>(hi * 16 + lo);
}

}  // namespace

uint32_t HexToRGB(std::string_view text) {
  // The length counts characters, not bytes: a text with a non-ASCII letter among its six
  // characters still reads its other pairs.
  std::vector<char32_t> chars;
  for (size_t pos = 0; pos < text.size() && chars.size() <= 6;) chars.push_back(DecodeUtf8At(text, pos));
  if (chars.size() != 6) return 0;
  return ReadPair(chars[0], chars[1]) | (ReadPair(chars[2], chars[3]) << 8) | (ReadPair(chars[4], chars[5]) << 16);
}

uint32_t HexToRGBA(std::string_view text, int alpha) {
  if (alpha < 0) alpha = 0;
  if (alpha > 255) alpha = 255;
  return HexToRGB(text) | (static_cast<uint32_t>(alpha) << 24);
}

std::string ColorToHex(uint32_t color) {
  std::string out;
  for (uint8_t channel : {ColorRed(color), ColorGreen(color), ColorBlue(color)}) {
    AppendHexByte(out, channel);
  }
  return out;
}
