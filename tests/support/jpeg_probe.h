// Reads what a test needs from a JPEG file's markers: the frame size and the first value of the
// first quantisation table (libjpeg's quality 90 scales the luminance table's 16 to 3).
#pragma once

#include <cstdint>
#include <string>

namespace testutil {

struct JpegFacts {
  bool valid = false;
  int width = 0;
  int height = 0;
  int firstQuantValue = -1;
};

inline JpegFacts ProbeJpeg(const std::string& bytes) {
  JpegFacts facts;
  auto at = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  if (bytes.size() < 4 || at(0) != 0xFF || at(1) != 0xD8) return facts;
  size_t pos = 2;
  while (pos + 4 <= bytes.size()) {
    if (at(pos) != 0xFF) return facts;
    const int marker = at(pos + 1);
    const size_t length = (static_cast<size_t>(at(pos + 2)) << 8) | at(pos + 3);
    if (pos + 2 + length > bytes.size()) return facts;
    if (marker == 0xDB && facts.firstQuantValue < 0 && length > 3) {
      facts.firstQuantValue = at(pos + 5);
    }
    if ((marker == 0xC0 || marker == 0xC1 || marker == 0xC2) && length >= 7) {
      facts.height = (at(pos + 5) << 8) | at(pos + 6);
      facts.width = (at(pos + 7) << 8) | at(pos + 8);
      facts.valid = true;
      return facts;
    }
    pos += 2 + length;
  }
  return facts;
}

}  // namespace testutil
