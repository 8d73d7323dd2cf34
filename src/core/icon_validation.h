// Checks an icon file's header, directory and frames before any image library sees it, so a
// crafted file fails as "cannot be opened" instead of reaching the library's trusting reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct IconFrameInfo {
  bool png = false;                // PNG-compressed frame
  int width = 0;                   // from the frame's own header
  int height = 0;
  int bitCount = 0;                // BMP frames: the header's bit count; PNG frames: 32
  bool maskHasTransparency = false;  // BMP frames below 32 bits: some AND-mask bit is set
};

// True when the bytes form an icon that is safe to hand to the image library; frames receives
// one element per directory entry.
bool ValidateIconData(const uint8_t* data, size_t size, std::vector<IconFrameInfo>* frames);
bool ValidateIconFile(const std::string& path, std::vector<IconFrameInfo>* frames);
// Reads the file once and validates those bytes: bytes then holds exactly what was checked, for
// the image library to decode from memory instead of reading the file again. False (bytes
// empty) when the file cannot be read or is not a safe icon.
bool ReadValidIconFile(const std::string& path, std::string* bytes, std::vector<IconFrameInfo>* frames);
