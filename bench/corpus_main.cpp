// Writes the benchmark corpus: a fixed mix of icons like the ones users convert, the same bytes
// on every machine (the generator draws from a seeded engine, never from a distribution whose
// output depends on the standard library).
//
//   make_bench_corpus <folder> [count]
//
// Prints "files <n> frames <m>" for the timing script.
#include "support/ico_writer.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

using namespace icotest;

namespace {

struct Rng {
  std::mt19937 engine{20261221};
  uint32_t Below(uint32_t n) { return static_cast<uint32_t>(engine() % n); }
};

// The round picture with a few flat patches, so no two files compress alike.
Image Art(int size, int variant, Rng& rng) {
  Image img = SampleArt(size, size, variant);
  int patches = 1 + static_cast<int>(rng.Below(4));
  for (int p = 0; p < patches; ++p) {
    int w = 1 + static_cast<int>(rng.Below(static_cast<uint32_t>(size / 2)));
    int h = 1 + static_cast<int>(rng.Below(static_cast<uint32_t>(size / 2)));
    int x0 = static_cast<int>(rng.Below(static_cast<uint32_t>(size - w + 1)));
    int y0 = static_cast<int>(rng.Below(static_cast<uint32_t>(size - h + 1)));
    uint32_t colour = 0xFF000000 | (rng.engine() & 0xFFFFFF);
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x)
        if (img.At(x, y) >> 24) img.At(x, y) = colour;
  }
  return img;
}

std::vector<Entry> MakeIcon(uint32_t kind, Rng& rng, const char** label) {
  std::vector<Entry> frames;
  int variant = static_cast<int>(rng.Below(4));
  if (kind < 60) {
    *label = "rgba";
    for (int size : {16, 24, 32, 48, 64, 128})
      if (size <= 32 || rng.Below(2)) frames.push_back(BmpEntry(Art(size, variant, rng), 32));
    frames.push_back(PngEntry(Art(256, variant, rng)));
  } else if (kind < 75) {
    *label = "pal8";
    for (int size : {16, 32, 48}) frames.push_back(BmpEntry(Art(size, variant, rng), 8));
  } else if (kind < 85) {
    *label = "pal4";
    for (int size : {16, 32}) frames.push_back(BmpEntry(Art(size, variant, rng), 4));
  } else if (kind < 90) {
    *label = "mono";
    for (int size : {16, 32}) frames.push_back(BmpEntry(Art(size, variant, rng), 1));
  } else if (kind < 95) {
    *label = "single";
    frames.push_back(BmpEntry(Art(rng.Below(2) ? 32 : 48, variant, rng), 32));
  } else {
    *label = "single_png";
    frames.push_back(PngEntry(Art(256, variant, rng)));
  }
  return frames;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <folder> [count]\n", argv[0]);
    return 2;
  }
  std::string folder = argv[1];
  if (folder.back() != '/') folder += '/';
  const int count = argc > 2 ? std::atoi(argv[2]) : 500;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);

  Rng rng;
  long frames = 0;
  for (int i = 0; i < count; ++i) {
    const char* label = "";
    std::vector<Entry> icon = MakeIcon(rng.Below(100), rng, &label);
    char name[64];
    std::snprintf(name, sizeof name, "%04d_%s.ico", i, label);
    if (!WriteIco(folder + name, icon)) {
      std::fprintf(stderr, "cannot write %s%s\n", folder.c_str(), name);
      return 1;
    }
    frames += static_cast<long>(icon.size());
  }
  std::printf("files %d frames %ld\n", count, frames);
  return 0;
}
