// Reads what a test needs to know of a JPEG file without decoding it: its size, and the quality
// its luminance table was made with by libjpeg's standard scaling.
#pragma once

#include <cstdint>
#include <string>

namespace testutil {

struct JpegFacts {
  bool valid = false;
  int width = 0;
  int height = 0;
  int quality = -1;  // -1: the table matches no standard quality
};

inline JpegFacts ProbeJpeg(const std::string& data) {
  // libjpeg's base luminance table, in the zig-zag order a DQT segment stores it.
  static const int kBase[64] = {16, 11, 12, 14, 12, 10, 16, 14, 13, 14, 18, 17, 16, 19, 24, 40,
                                26, 24, 22, 22, 24, 49, 35, 37, 29, 40, 58, 51, 61, 60, 57, 51,
                                56, 55, 64, 72, 92, 78, 64, 68, 87, 69, 55, 56, 80, 109, 81, 87,
                                95, 98, 103, 104, 103, 62, 77, 113, 121, 112, 100, 120, 92, 101,
                                103, 99};
  JpegFacts facts;
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(data[i]); };
  if (data.size() < 4 || byte(0) != 0xFF || byte(1) != 0xD8) return facts;
  int table[64] = {};
  bool haveTable = false;
  bool haveFrame = false;
  for (size_t at = 2; at + 4 <= data.size();) {
    if (byte(at) != 0xFF) return facts;
    const uint8_t marker = byte(at + 1);
    const size_t length = (static_cast<size_t>(byte(at + 2)) << 8) | byte(at + 3);
    if (length < 2 || at + 2 + length > data.size()) return facts;
    const size_t body = at + 4;
    if (marker == 0xDB) {
      for (size_t t = body; t + 65 <= at + 2 + length && (byte(t) >> 4) == 0; t += 65) {
        if ((byte(t) & 0x0F) != 0) continue;
        for (int i = 0; i < 64; ++i) table[i] = byte(t + 1 + i);
        haveTable = true;
      }
    } else if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
      if (length < 7) return facts;
      facts.height = (byte(body + 1) << 8) | byte(body + 2);
      facts.width = (byte(body + 3) << 8) | byte(body + 4);
      haveFrame = true;
    } else if (marker == 0xDA) {
      break;
    }
    at += 2 + length;
  }
  facts.valid = haveFrame && haveTable;
  for (int q = 1; q <= 100 && facts.valid; ++q) {
    const int scale = q < 50 ? 5000 / q : 200 - 2 * q;
    bool same = true;
    for (int i = 0; i < 64 && same; ++i) {
      int v = (kBase[i] * scale + 50) / 100;
      v = v < 1 ? 1 : (v > 255 ? 255 : v);
      same = v == table[i];
    }
    if (same) facts.quality = q;
  }
  return facts;
}

}  // namespace testutil
