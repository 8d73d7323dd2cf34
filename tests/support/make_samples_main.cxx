// Writes the sample icons of samples/ (run: make_samples <folder>). The output is deterministic,
// so regenerating the samples changes nothing unless the writer changed.
#include "ico_writer.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace icotest;

namespace {

// Four flat colours on a transparent ground, so the 4-bit palette holds them exactly.
Image Badge(int size) {
  Image img = SolidImage(size, size, 0x00000000);
  const uint32_t colours[] = {0xFFD62828, 0xFFF77F00, 0xFFFCBF49, 0xFF003049};
  int border = size / 8;
  for (int y = border; y < size - border; ++y) {
    for (int x = border; x < size - border; ++x) {
      int band = (x - border) * 4 / (size - 2 * border);
      img.At(x, y) = colours[band];
    }
  }
  return img;
}

bool Write(const std::string& folder, const char* name, const std::vector<Entry>& entries) {
  std::string path = folder + name;
  if (!WriteIco(path, entries)) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
  }
  std::printf("%s\n", path.c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder = argc > 1 ? argv[1] : "samples";
  if (!folder.empty() && folder.back() != '/') folder += '/';

  std::vector<Entry> multi;
  for (int size : {16, 24, 32, 48, 64}) multi.push_back(BmpEntry(SampleArt(size, size, 0), 32));

  std::vector<Entry> withPng;
  for (int size : {16, 32, 48}) withPng.push_back(BmpEntry(SampleArt(size, size, 1), 32));
  withPng.push_back(PngEntry(SampleArt(256, 256, 1)));

  std::vector<Entry> paletted8;
  for (int size : {16, 32, 48}) paletted8.push_back(BmpEntry(SampleArt(size, size, 2), 8));

  std::vector<Entry> paletted4;
  for (int size : {16, 32}) paletted4.push_back(BmpEntry(Badge(size), 4));

  bool ok = Write(folder, "orb_32bit_multisize.ico", multi) &&
            Write(folder, "orb_png256.ico", withPng) &&
            Write(folder, "orb_8bit.ico", paletted8) &&
            Write(folder, "badge_4bit.ico", paletted4);
  return ok ? 0 : 1;
}
