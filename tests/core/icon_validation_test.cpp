#include "core/icon_validation.h"
#include "support/ico_writer.h"
#include "support/test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace {

using namespace icotest;

// Serializes at the time of the call, so changes to the file must be made before it. Without a
// frames pointer only the verdict is tested.
bool Valid(const File& file, std::vector<IconFrameInfo>* frames = nullptr) {
  std::vector<uint8_t> bytes = Serialize(file);
  return ValidateIconData(bytes.data(), bytes.size(), frames);
}

File OneFrame(Entry e) {
  File f;
  f.entries.push_back(std::move(e));
  return f;
}

Entry Bmp(int w, int h, int bitCount) { return BmpEntry(SampleArt(w, h), bitCount); }

// Directory order is unspecified, so the paths are sorted to give the same order on each run.
// Subfolders are not searched.
std::vector<std::string> IcoFilesIn(const std::string& folder) {
  std::vector<std::string> paths;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (e.path().extension() == ".ico") paths.push_back(e.path().string());
  std::sort(paths.begin(), paths.end());
  return paths;
}

TEST(IconValidationTest, EveryKnownMalformedIconFails) {
  std::vector<std::string> paths = IcoFilesIn(testutil::SourcePath("tests/data/malformed"));
  // Without a minimum, an empty folder would make the loop, and with it the test, pass without
  // checking anything.
  ASSERT_GE(paths.size(), 7u);
  for (const std::string& path : paths) {
    // Starting with three entries shows that a failed validation empties the list and doesn't
    // leave old frames behind.
    std::vector<IconFrameInfo> frames(3);
    EXPECT_FALSE(ValidateIconFile(path, &frames)) << path;
    EXPECT_TRUE(frames.empty()) << path;
  }
}

TEST(IconValidationTest, SampleIconsPassWithTheirFrames) {
  std::vector<std::string> paths = IcoFilesIn(testutil::SourcePath("samples"));
  ASSERT_FALSE(paths.empty());
  for (const std::string& path : paths) {
    std::vector<IconFrameInfo> frames;
    EXPECT_TRUE(ValidateIconFile(path, &frames)) << path;
    EXPECT_FALSE(frames.empty()) << path;
  }
  std::vector<IconFrameInfo> frames;
  ASSERT_TRUE(ValidateIconFile(testutil::SourcePath("samples/orb_png256.ico"), &frames));
  // Frames come in directory order, so the PNG picture of 256 pixels is the fourth.
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_TRUE(frames[3].png);
  EXPECT_EQ(frames[3].width, 256);
  EXPECT_EQ(frames[3].height, 256);
  EXPECT_FALSE(frames[0].png);
  EXPECT_EQ(frames[0].bitCount, 32);
}

TEST(IconValidationTest, FramesReportTheirOwnHeaders) {
  File file;
  file.entries = {Bmp(16, 16, 1), Bmp(5, 3, 4), Bmp(48, 48, 8), Bmp(7, 9, 16), Bmp(33, 2, 24),
                  Bmp(256, 256, 32), PngEntry(SampleArt(64, 32))};
  std::vector<IconFrameInfo> frames;
  ASSERT_TRUE(Valid(file, &frames));
  ASSERT_EQ(frames.size(), 7u);
  // Width, height and bit count in the order of the entries above. Bitmap heights are those of the
  // picture, not the doubled value in the header, and the PNG frame reports 32 bits.
  const int expected[][3] = {{16, 16, 1}, {5, 3, 4},     {48, 48, 8}, {7, 9, 16},
                             {33, 2, 24}, {256, 256, 32}, {64, 32, 32}};
  for (size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(frames[i].width, expected[i][0]) << i;
    EXPECT_EQ(frames[i].height, expected[i][1]) << i;
    EXPECT_EQ(frames[i].bitCount, expected[i][2]) << i;
    EXPECT_EQ(frames[i].png, i == 6) << i;
  }
}

// One row of the rule table: change edits the good icon before it is serialized, and valid is the
// verdict expected afterwards.
struct RuleCase {
  const char* name;
  bool valid;
  std::function<void(File&)> change;
};

// Each case starts from a good one-frame 24-bit 4 x 4 icon plus a PNG frame and changes one thing.
TEST(IconValidationTest, EachRuleOnItsOwn) {
  // 40 bytes of header, 4 colour rows of 12 bytes and a 16-byte mask make 104. The cases below cut
  // or scale the entry from this size.
  const size_t bmpSize = Bmp(4, 4, 24).data.size();
  // The bitmap height field counts colour and mask rows together, so 2050 means 1025 rows and 1
  // means none. A height of 12 asks for 6 rows of 12 bytes, 72 in all, where only 64 follow the
  // header. Colour rows must be complete but the mask may be absent: 88 bytes pass and 87 fail.
  // The directory of two entries ends at byte 38, so a cut at 20 falls inside it, and an offset of
  // 34 overlaps it.
  const RuleCase cases[] = {
      {"unchanged", true, [](File&) {}},
      {"reserved not 0", false, [](File& f) { f.reserved = 1; }},
      {"type cursor", false, [](File& f) { f.type = 2; }},
      {"count 0", false, [](File& f) { f.countOverride = 0; }},
      {"directory past the end", false, [](File& f) { f.countOverride = 1000; }},
      {"file shorter than the header", false, [](File& f) { f.truncateTo = 5; }},
      {"file cut inside the directory", false, [](File& f) { f.truncateTo = 20; }},
      {"file cut inside the last frame", false,
       [](File& f) { f.truncateTo = Serialize(f).size() - 1; }},
      {"entry size 0", false, [](File& f) { f.entries[0].sizeOverride = 0; }},
      {"entry reaching past the end", false,
       [bmpSize](File& f) { f.entries[1].sizeOverride = static_cast<uint32_t>(bmpSize * 10); }},
      {"offset past the end", false, [](File& f) { f.entries[0].offsetOverride = 0x7FFFFFF0; }},
      {"entry overlapping the header", false, [](File& f) { f.entries[0].offsetOverride = 0; }},
      {"entry overlapping the directory", false,
       [](File& f) { f.entries[1].offsetOverride = DirectoryEnd(2) - 4; }},
      {"bmp header size 12", false, [](File& f) { PutLE32(f.entries[0].data, kBihSize, 12); }},
      {"bmp header size 124", true, [](File& f) {
         // A larger header pushes the pixels back; the entry grows with it.
         PutLE32(f.entries[0].data, kBihSize, 124);
         // 84 zero bytes after the first 40 fill the header up to 124, so the colour rows again
         // start right behind it.
         f.entries[0].data.insert(f.entries[0].data.begin() + 40, 84, 0);
       }},
      {"width 0", false, [](File& f) { PutLE32(f.entries[0].data, kBihWidth, 0); }},
      {"width negative", false, [](File& f) { PutLE32(f.entries[0].data, kBihWidth, 0xFFFFFFFC); }},
      {"width 1025", false, [](File& f) { PutLE32(f.entries[0].data, kBihWidth, 1025); }},
      {"height 1 (half is 0)", false, [](File& f) { PutLE32(f.entries[0].data, kBihHeight, 1); }},
      {"height negative", false,
       [](File& f) { PutLE32(f.entries[0].data, kBihHeight, 0xFFFFFFF8); }},
      {"height 2 (one row)", true, [](File& f) { PutLE32(f.entries[0].data, kBihHeight, 2); }},
      {"height 2050 (half 1025)", false,
       [](File& f) { PutLE32(f.entries[0].data, kBihHeight, 2050); }},
      {"height taller than the data", false,
       [](File& f) { PutLE32(f.entries[0].data, kBihHeight, 12); }},
      {"bit count 64", false, [](File& f) { PutLE16(f.entries[0].data, kBihBitCount, 64); }},
      {"bit count 0", false, [](File& f) { PutLE16(f.entries[0].data, kBihBitCount, 0); }},
      {"bit count 2", false, [](File& f) { PutLE16(f.entries[0].data, kBihBitCount, 2); }},
      {"colour rows cut short", false, [bmpSize](File& f) {
         // 4 rows of 12 bytes after the 40-byte header; the 4 x 4 mask is 16 bytes.
         f.entries[0].data.resize(bmpSize - 16 - 1);
       }},
      {"mask missing", true, [bmpSize](File& f) { f.entries[0].data.resize(bmpSize - 16); }},
      {"entry larger than its data", true,
       [](File& f) { f.entries[0].data.resize(f.entries[0].data.size() + 100, 0xAB); }},
      {"directory planes and bit count 0", true, [](File& f) {
         // The bitmap still says 24 bits in its own header, and that is what counts; neither 0 nor
         // a wrong value in the directory makes the icon fail.
         f.entries[0].planes = 0;
         f.entries[0].bitCount = 0;
         f.entries[1].planes = 7;
         f.entries[1].bitCount = 4;
       }},
      {"directory size bytes disagree", true, [](File& f) {
         // These bytes claim 256 x 200 for a 4 x 4 bitmap. The frame's header wins, so the
         // mismatch is accepted.
         f.entries[0].width = 0;
         f.entries[0].height = 200;
       }},
      {"png width 0", false, [](File& f) { PutBE32(f.entries[1].data, kPngIhdrWidth, 0); }},
      {"png height 0", false, [](File& f) { PutBE32(f.entries[1].data, kPngIhdrHeight, 0); }},
      {"png width 1025", false, [](File& f) { PutBE32(f.entries[1].data, kPngIhdrWidth, 1025); }},
      {"png height 30000", false,
       [](File& f) { PutBE32(f.entries[1].data, kPngIhdrHeight, 30000); }},
      {"png 1024 x 1024 header", true, [](File& f) {
         // Only the size fields change and the compressed picture is still 8 x 8, so a pass shows
         // that the pixel data isn't compared with them. 1024 is the largest side allowed.
         PutBE32(f.entries[1].data, kPngIhdrWidth, 1024);
         PutBE32(f.entries[1].data, kPngIhdrHeight, 1024);
       }},
      {"png without IHDR first", false, [](File& f) { f.entries[1].data[12] = 'X'; }},
      {"png cut inside IHDR", false, [](File& f) { f.entries[1].data.resize(20); }},
  };
  for (const RuleCase& c : cases) {
    // Built anew for each case, so that one change can't carry over into the next.
    File file;
    file.entries = {Bmp(4, 4, 24), PngEntry(SampleArt(8, 8))};
    c.change(file);
    EXPECT_EQ(Valid(file), c.valid) << c.name;
  }
}

TEST(IconValidationTest, SizesAtTheLimitsPass) {
  File big = OneFrame(Bmp(256, 256, 32));
  ASSERT_EQ(big.entries[0].width, 0);  // 0 in the directory means 256
  ASSERT_EQ(big.entries[0].height, 0);
  std::vector<IconFrameInfo> frames;
  EXPECT_TRUE(Valid(big, &frames));
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].width, 256);
  EXPECT_TRUE(Valid(OneFrame(PngEntry(SampleArt(256, 256)))));
  // A side of 1024 doesn't fit the one-byte directory field, so the limit can only be judged from
  // the bitmap header. One bit per pixel keeps the data small.
  EXPECT_TRUE(Valid(OneFrame(Bmp(1024, 1, 1))));
  EXPECT_TRUE(Valid(OneFrame(Bmp(1, 1024, 1))));
  EXPECT_TRUE(Valid(OneFrame(Bmp(1, 1, 1))));
  // One past the limit, with all the data the header asks for.
  EXPECT_FALSE(Valid(OneFrame(Bmp(1025, 1, 1))));
  EXPECT_FALSE(Valid(OneFrame(Bmp(1, 1025, 1))));
}

TEST(IconValidationTest, MaskTransparencyIsReportedForFramesBelow32Bits) {
  Image holed = SolidImage(3, 2, 0xFF336699);
  // Alpha 0 at the last pixel of the second row gives exactly one transparent pixel.
  holed.At(2, 1) = 0;
  Image opaque = SolidImage(3, 2, 0xFF336699);
  // Bits set only in the row padding mark no pixel.
  Entry padded = BmpEntry(opaque, 4);
  // A mask row of 3 pixels uses the top 3 bits of its first byte and is padded to 4 bytes, so the
  // two rows are the last 8 bytes. 0x1F sets just the 5 unused bits of each first byte.
  for (size_t i = padded.data.size() - 8; i < padded.data.size(); i += 4) padded.data[i] = 0x1F;
  Entry noMask = BmpEntry(holed, 8);
  // Removes the whole mask, 2 rows of 4 bytes. The frame stays valid but has no mask to report
  // transparency from.
  noMask.data.resize(noMask.data.size() - 8);

  File file;
  file.entries = {BmpEntry(holed, 1), BmpEntry(holed, 4),  BmpEntry(holed, 8), BmpEntry(holed, 16),
                  BmpEntry(holed, 24), BmpEntry(holed, 32), BmpEntry(opaque, 8), padded,
                  BmpEntry(holed, 8, /*opaqueMask=*/true), noMask, PngEntry(holed)};
  std::vector<IconFrameInfo> frames;
  ASSERT_TRUE(Valid(file, &frames));
  // The first five frames have the hole in their mask at 1 to 24 bits. The rest report false: 32
  // bits, an opaque picture, bits in the padding only, a mask forced opaque, no mask, and PNG.
  const bool expected[] = {true, true, true, true, true, false, false, false, false, false, false};
  ASSERT_EQ(frames.size(), std::size(expected));
  for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i].maskHasTransparency, expected[i]) << i;
}

TEST(IconValidationTest, FileReaderAgreesWithMemoryAndRejectsWhatIsNoFile) {
  testutil::TempDir dir;
  File file;
  file.entries = {Bmp(16, 16, 4), PngEntry(SampleArt(32, 32))};
  ASSERT_TRUE(WriteIco(dir.File("good.ico"), file));
  std::vector<IconFrameInfo> frames;
  EXPECT_TRUE(ValidateIconFile(dir.File("good.ico"), &frames));
  EXPECT_EQ(frames.size(), 2u);
  file.truncateTo = Serialize(file).size() - 1;
  ASSERT_TRUE(WriteIco(dir.File("cut.ico"), file));
  EXPECT_FALSE(ValidateIconFile(dir.File("cut.ico"), &frames));
  ASSERT_TRUE(testutil::WriteFileText(dir.File("empty.ico"), ""));
  EXPECT_FALSE(ValidateIconFile(dir.File("empty.ico"), &frames));
  EXPECT_FALSE(ValidateIconFile(dir.File("missing.ico"), &frames));
  EXPECT_FALSE(ValidateIconFile(dir.path(), &frames));
  EXPECT_FALSE(ValidateIconData(nullptr, 0, &frames));

  // Reading once gives the same verdict, and on success the very bytes that were checked.
  for (const std::string& path : {dir.File("good.ico"), dir.File("cut.ico"), dir.File("empty.ico"),
                                  dir.File("missing.ico"), dir.path()}) {
    SCOPED_TRACE(path);
    std::string bytes = "stale";
    const bool valid = ValidateIconFile(path, &frames);
    EXPECT_EQ(ReadValidIconFile(path, &bytes, &frames), valid);
    if (valid) {
      EXPECT_EQ(frames.size(), 2u);
      const std::vector<uint8_t> onDisk = testutil::ReadFileBytes(path);
      EXPECT_EQ(bytes, std::string(onDisk.begin(), onDisk.end()));
    } else {
      EXPECT_TRUE(bytes.empty());
      EXPECT_TRUE(frames.empty());
    }
  }
}

}  // namespace
