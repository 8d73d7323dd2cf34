// The entry points of the fuzz targets. libFuzzer calls them through fuzz_main.cpp; the replay
// test calls the same functions over the seed corpora and the malformed inputs, so a finding
// that was mended stays mended without clang. Each returns 0 and aborts on a broken invariant.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// The icon as a file: both validators must agree, and ConvertImageFile must neither write
// anything for an icon they reject nor crash on one they accept, with default settings and with
// every step switched on.
int FuzzIconConversion(const uint8_t* data, size_t size);
// DetectFileFormat on the bytes as a file.
int FuzzFileSignature(const uint8_t* data, size_t size);
// The PreferencesFile text reader, and LoadSettings and LoadProfile on the bytes as a file.
int FuzzPreferencesFile(const uint8_t* data, size_t size);
// The InputListFile line reader.
int FuzzInputList(const uint8_t* data, size_t size);
// The command line's option loop on the bytes split at NUL characters into arguments.
int FuzzOptionParser(const uint8_t* data, size_t size);
// The picture decoder on the bytes, then the bytes as the chosen theme's archive through
// ScanThemes and LoadTheme: every slot ends up empty or holding a whole picture.
int FuzzThemeArchive(const uint8_t* data, size_t size);

struct FuzzTarget {
  const char* name;  // also the folder of its seeds under fuzz/corpus/
  int (*entry)(const uint8_t* data, size_t size);
};

std::span<const FuzzTarget> FuzzTargets();
