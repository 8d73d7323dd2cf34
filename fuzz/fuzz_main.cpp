// One libFuzzer target; GLINTROVE_FUZZ_ENTRY names the entry point it drives.
#include "fuzz_entries.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return GLINTROVE_FUZZ_ENTRY(data, size);
}

#ifdef GLINTROVE_FUZZ_ICON_MUTATOR
extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

uint32_t Get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Puts the header and the directory back inside the file, so that mutations of the frames
// themselves get past validation and reach the image library.
void RepairDirectory(uint8_t* data, size_t size) {
  if (size < 6 + 16 + 1) return;
  data[0] = data[1] = data[3] = 0;
  data[2] = 1;
  size_t count = static_cast<size_t>(data[4] | (data[5] << 8));
  count = std::clamp<size_t>(count, 1, std::min<size_t>((size - 7) / 16, 16));
  data[4] = static_cast<uint8_t>(count);
  data[5] = 0;
  const size_t directoryEnd = 6 + 16 * count;
  for (size_t i = 0; i < count; ++i) {
    uint8_t* e = data + 6 + 16 * i;
    size_t offset = Get32(e + 12);
    if (offset < directoryEnd || offset >= size) offset = directoryEnd;
    size_t length = Get32(e + 8);
    if (length == 0 || length > size - offset) length = size - offset;
    Put32(e + 8, static_cast<uint32_t>(length));
    Put32(e + 12, static_cast<uint32_t>(offset));
  }
}

}  // namespace

// Half of the mutations keep the directory consistent; the other half may break it anywhere.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned int seed) {
  size = LLVMFuzzerMutate(data, size, maxSize);
  if (seed & 1) RepairDirectory(data, size);
  return size;
}
#endif
