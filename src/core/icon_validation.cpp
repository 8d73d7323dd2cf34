#include "core/icon_validation.h"

#include "core/icon_format.h"
#include "platform/file_system.h"

#include <cstring>
#include <memory>

namespace {

// Frames larger than this are not icons; the limit also bounds what the image library allocates.
constexpr int64_t kMaxFrameSide = 1024;
// PNG signature, IHDR length and tag, width and height.
constexpr size_t kPngHeadSize = 24;
constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t BE32(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

// Random access to the icon's bytes, in memory or in a file read piece by piece, so nothing is
// allocated from a size the file merely claims.
struct ByteSource {
  const uint8_t* data = nullptr;
  const ReadableFile* file = nullptr;
  uint64_t size = 0;
};

// Fills out with length bytes at offset; false when they are not all there.
bool ReadAt(ByteSource& src, uint64_t offset, size_t length, uint8_t* out) {
  if (offset > src.size || length > src.size - offset) return false;
  if (src.file) return ReadFileAt(*src.file, offset, out, length) == length;
  if (length) std::memcpy(out, src.data + offset, length);
  return true;
}

// True when any of the first width bits of any mask row is set (the row padding is no pixel).
bool ScanMask(ByteSource& src, uint64_t offset, uint64_t width, uint64_t rows) {
  const uint64_t rowBytes = BitmapRowBytes(width, 1);
  std::unique_ptr<uint8_t[]> row(new uint8_t[rowBytes]);
  const uint64_t fullBytes = width / 8;
  const uint8_t lastMask = static_cast<uint8_t>(0xFF00 >> (width % 8));
  for (uint64_t y = 0; y < rows; ++y) {
    if (!ReadAt(src, offset + y * rowBytes, rowBytes, row.get())) return false;
    for (uint64_t i = 0; i < fullBytes; ++i)
      if (row[i]) return true;
    if (width % 8 && (row[fullBytes] & lastMask)) return true;
  }
  return false;
}

bool ValidateBmpFrame(ByteSource& src, uint64_t offset, uint64_t size, IconFrameInfo* info) {
  if (size < BitmapInfoHeader::kSize) return false;
  uint8_t bytes[BitmapInfoHeader::kSize];
  if (!ReadAt(src, offset, sizeof bytes, bytes)) return false;
  const BitmapInfoHeader h = ReadBitmapInfoHeader(bytes);
  const uint32_t headerSize = h.size;
  const int64_t width = h.width;
  const int64_t height = h.height / 2;  // the colour rows and the mask rows
  const uint16_t bitCount = h.bitCount;
  const uint32_t colorsUsed = h.clrUsed;
  if (headerSize < BitmapInfoHeader::kSize) return false;
  if (width <= 0 || width > kMaxFrameSide || height <= 0 || height > kMaxFrameSide) return false;
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
      bitCount != 32)
    return false;

  uint64_t paletteEntries = 0;
  if (bitCount <= 8) {
    const uint64_t full = uint64_t{1} << bitCount;
    paletteEntries = colorsUsed > 0 && colorsUsed < full ? colorsUsed : full;
  }
  const uint64_t colourOffset = uint64_t{headerSize} + paletteEntries * 4;
  const uint64_t colourEnd = colourOffset + BitmapRowBytes(width, bitCount) * height;
  if (colourEnd > size) return false;

  info->width = static_cast<int>(width);
  info->height = static_cast<int>(height);
  info->bitCount = bitCount;
  // Without a whole mask in the entry there is nothing reliable to apply.
  const uint64_t maskEnd = colourEnd + BitmapRowBytes(width, 1) * height;
  if (bitCount < 32 && maskEnd <= size)
    info->maskHasTransparency = ScanMask(src, offset + colourEnd, width, height);
  return true;
}

bool ValidatePngFrame(ByteSource& src, uint64_t offset, uint64_t size, IconFrameInfo* info) {
  if (size < kPngHeadSize) return false;
  uint8_t p[kPngHeadSize];
  if (!ReadAt(src, offset, sizeof p, p)) return false;
  if (std::memcmp(p + 12, "IHDR", 4) != 0) return false;
  const uint32_t width = BE32(p + 16);
  const uint32_t height = BE32(p + 20);
  if (width < 1 || width > kMaxFrameSide || height < 1 || height > kMaxFrameSide) return false;
  info->png = true;
  info->width = static_cast<int>(width);
  info->height = static_cast<int>(height);
  info->bitCount = 32;
  return true;
}

bool Validate(ByteSource& src, std::vector<IconFrameInfo>* frames) {
  if (frames) frames->clear();
  const uint64_t fileSize = src.size;
  uint8_t headerBytes[IconHeader::kSize];
  if (!ReadAt(src, 0, sizeof headerBytes, headerBytes)) return false;
  const IconHeader header = ReadIconHeader(headerBytes);
  const uint16_t count = header.count;
  if (header.reserved != 0 || header.type != 1 || count == 0) return false;
  const uint64_t directoryEnd = IconHeader::kSize + uint64_t{count} * IconDirEntry::kSize;
  if (directoryEnd > fileSize) return false;

  std::vector<IconFrameInfo> found;
  found.reserve(count);
  for (uint16_t i = 0; i < count; ++i) {
    uint8_t e[IconDirEntry::kSize];
    if (!ReadAt(src, IconHeader::kSize + uint64_t{i} * IconDirEntry::kSize, sizeof e, e)) {
      return false;
    }
    // Directory width, height, planes and bit count are hints that real icons get wrong; the
    // frame's own header decides.
    const IconDirEntry entry = ReadIconDirEntry(e);
    const uint64_t size = entry.bytesInRes;
    const uint64_t offset = entry.imageOffset;
    if (size == 0 || offset < directoryEnd || offset > fileSize || size > fileSize - offset)
      return false;
    IconFrameInfo info;
    uint8_t signature[sizeof kPngSignature];
    const bool png = size >= sizeof signature && ReadAt(src, offset, sizeof signature, signature) &&
                     std::memcmp(signature, kPngSignature, sizeof signature) == 0;
    if (png ? !ValidatePngFrame(src, offset, size, &info) : !ValidateBmpFrame(src, offset, size, &info))
      return false;
    found.push_back(info);
  }
  if (frames) *frames = std::move(found);
  return true;
}

}  // namespace

bool ValidateIconData(const uint8_t* data, size_t size, std::vector<IconFrameInfo>* frames) {
  if (!data) size = 0;
  ByteSource src;
  src.data = data;
  src.size = size;
  return Validate(src, frames);
}

bool ValidateIconFile(const std::string& path, std::vector<IconFrameInfo>* frames) {
  if (frames) frames->clear();
  ReadableFile file;
  if (!OpenReadableFile(path, &file)) return false;
  ByteSource src;
  src.file = &file;
  src.size = file.size;
  return Validate(src, frames);
}

bool ReadValidIconFile(const std::string& path, std::string* bytes, std::vector<IconFrameInfo>* frames) {
  if (frames) frames->clear();
  if (!ReadWholeFile(path, bytes)) {
    bytes->clear();
    return false;
  }
  if (!ValidateIconData(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size(), frames)) {
    bytes->clear();
    return false;
  }
  return true;
}
