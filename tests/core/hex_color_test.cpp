/*
 * Checks the conversion between RRGGBB text and packed colours, which hold red in the low byte,
 * then green, then blue, with alpha on top.
 */
#include "core/hex_color.h"

#include <gtest/gtest.h>

namespace {

struct HexCase {
  const char* text;
  uint32_t rgb;
};

TEST(HexColorTest, ParsesPairsUpToTheFirstNonDigit) {
  // Text must have six characters, not bytes, or the result is 0. Each pair is read by itself:
  // "8G0F0A" gives red 8, since G ends that pair, then 0F and 0A.
  const HexCase cases[] = {
      {"FF8000", 0x0080FF},  // red in the low byte
      {"ff8000", 0x0080FF},
      {"FF80", 0},
      {"", 0},
      {"FF80000", 0},
      {"GG8000", 0x008000},
      {"8G0F0A", 0x0A0F08},
      {"000000", 0},
      {"FFFFFF", 0xFFFFFF},
      {"0000ff", 0xFF0000},
      {"FF\xC3\xA9\xC3\xA9" "00", 0x0000FF},  // six characters, eight bytes
      {"\xC3\xA9\xC3\xA9\xC3\xA9", 0},      // three characters, six bytes
  };
  for (const HexCase& c : cases) EXPECT_EQ(HexToRGB(c.text), c.rgb) << c.text;
}

TEST(HexColorTest, AlphaGoesInTheTopByteEvenForBadText) {
  EXPECT_EQ(HexToRGBA("FF8000", 255), 0xFF0080FFu);
  EXPECT_EQ(HexToRGBA("FF8000", 0), 0x000080FFu);
  EXPECT_EQ(HexToRGBA("bad", 128), 0x80000000u);
  // Alpha is clamped, not wrapped: 300 becomes 255 and -5 becomes 0.
  EXPECT_EQ(HexToRGBA("FF8000", 300), 0xFF0080FFu);
  EXPECT_EQ(HexToRGBA("FF8000", -5), 0x000080FFu);
}

TEST(HexColorTest, WritesUpperCaseTwoDigitChannels) {
  EXPECT_EQ(ColorToHex(0x0080FF), "FF8000");
  // The top byte is dropped, so only 0C, 0B and 0A are written.
  EXPECT_EQ(ColorToHex(0xFF0A0B0C), "0C0B0A");
  EXPECT_EQ(ColorToHex(HexToRGB("a1b2c3")), "A1B2C3");
}

}  // namespace
