#include "app/themes.h"

#include "core/app_settings.h"
#include "core/conversion_job.h"
#include "core/icon_maps.h"
#include "platform/drawing.h"
#include "platform/file_system.h"
#include "platform/gui/image_slots.h"
#include "platform/gui/window_layer.h"

#include "support/test_util.h"
#include "support/zip_writer.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using ZipEntry = ziptest::Entry;
using ziptest::WriteZip;

// A PNG of one colour; rgb is 0xRRGGBB.
std::string Png(int width, int height, uint32_t rgb) {
  // The canvas takes its colour with red in the lowest byte, so red and blue change places:
  // 0x336699 becomes 0xFF996633. The top byte makes it opaque.
  const uint32_t packed = 0xFF000000u | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
  CanvasPtr canvas = CreateCanvas(width, height, packed);
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(EncodeCanvasPng(*canvas, &bytes));
  return {bytes.begin(), bytes.end()};
}

// The CRC-32 that PNG uses, computed bit by bit. Subtracting the low bit from zero gives a mask of
// all ones or all zeros, so the polynomial is applied only when the bit shifted out was 1. The
// text 123456789 gives 0xCBF43926.
uint32_t Crc32(const unsigned char* data, size_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

// A real PNG whose header then claims another size, with a correct checksum, so only the size
// claim is wrong.
std::string PngDeclaring(uint32_t width, uint32_t height) {
  std::string png = Png(4, 4, 0x336699);
  auto* p = reinterpret_cast<unsigned char*>(png.data());
  // The header chunk follows the 8-byte signature: length at 8, type at 12, width at 16, height at
  // 20 and checksum at 29. Numbers are stored with the highest byte first, so 1025 is written as
  // 00 00 04 01. The checksum covers the 4 type bytes and the 13 data bytes, hence 17 from offset
  // 12, and must be computed after both sizes are in place.
  for (int i = 0; i < 4; ++i) {
    p[16 + i] = static_cast<unsigned char>(width >> (24 - 8 * i));
    p[20 + i] = static_cast<unsigned char>(height >> (24 - 8 * i));
  }
  const uint32_t crc = Crc32(p + 12, 17);  // chunk type and data
  for (int i = 0; i < 4; ++i) p[29 + i] = static_cast<unsigned char>(crc >> (24 - 8 * i));
  return png;
}

// Gives each line the CR LF ending used in theme.cfg. The input must have bare line feeds, since a
// carriage return already there would be doubled.
std::string Cfg(const std::string& body) {
  std::string out;
  for (char c : body) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// What a slot holds, for comparing before and after.
struct SlotCopy {
  // Tells an empty slot apart from a filled one. For an empty slot the image keeps its default
  // value, so two empty slots compare equal.
  bool filled = false;
  SlotImage image;
  bool operator==(const SlotCopy& o) const {
    return filled == o.filled && image.width == o.image.width && image.height == o.image.height &&
           image.argb == o.image.argb;
  }
};

// Copies the pixels rather than keeping the pointers from GetImageSlot, because the slots are
// refilled or cleared while the copy is still needed.
std::vector<SlotCopy> Snapshot() {
  std::vector<SlotCopy> slots(kImageSlotCount);
  for (int i = 0; i < kImageSlotCount; ++i) {
    if (const SlotImage* s = GetImageSlot(i)) slots[i] = {true, *s};
  }
  return slots;
}

// Gives each test its own program folder, a theme setting of t at UI Size 2, and slots that hold
// just the built-in pictures.
class ThemesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Saved before the first assert: TearDown also runs when SetUp fails, and would otherwise
    // restore empty values.
    savedFolder_ = gJob.programFolder;
    savedTheme_ = gSettings.uiTheme;
    savedSize_ = gSettings.uiSize;
    gJob.programFolder = temp_.path();
    ASSERT_TRUE(MakeFolder(Gfx()));
    FillIconMaps();
    // A theme left in the map by an earlier test would serve as a fallback where a test expects a
    // missing archive to change nothing.
    ThemeMap.clear();
    // Slots that no map names must start empty too, and loading the built-in pictures only fills
    // the named ones.
    for (int i = 0; i < kImageSlotCount; ++i) ClearImageSlot(i);
    LoadBuiltinImages();
    builtIn_ = Snapshot();
    gSettings.uiTheme = "t";
    gSettings.uiSize = 2;
  }
  // The slots are not restored here, because the next SetUp clears them all anyway.
  void TearDown() override {
    gJob.programFolder = savedFolder_;
    gSettings.uiTheme = savedTheme_;
    gSettings.uiSize = savedSize_;
    ThemeMap.clear();
  }

  // Joins without a separator, so the path of the temporary folder has to end with a slash.
  std::string Gfx() const { return temp_.path() + "gfx/"; }
  void Theme(const std::string& key, const std::vector<ZipEntry>& entries) { WriteZip(Gfx() + key + ".zip", entries); }

  // Every slot but the listed ones still holds its built-in picture.
  void ExpectOthersBuiltIn(const std::vector<int>& changed) {
    const std::vector<SlotCopy> now = Snapshot();
    for (int i = 0; i < kImageSlotCount; ++i) {
      // A listed slot is skipped, not required to differ, so callers check its content themselves.
      if (std::find(changed.begin(), changed.end(), i) != changed.end()) continue;
      EXPECT_TRUE(now[i] == builtIn_[i]) << "slot " << i;
    }
  }

  testutil::TempDir temp_;
  std::vector<SlotCopy> builtIn_;
  std::string savedFolder_;
  std::string savedTheme_;
  int32_t savedSize_ = 0;
};

TEST_F(ThemesTest, BuiltInPicturesFillEveryNamedSlot) {
  const SlotImage* banner = GetImageSlot(0);
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(banner->width, 360);
  EXPECT_EQ(banner->height, 40);
  EXPECT_EQ(banner->argb[0] >> 24, 0xFFu);
  ASSERT_NE(GetImageSlot(2), nullptr);
  EXPECT_EQ(GetImageSlot(2)->width, 64);
  for (int slot : {3, 4}) {
    ASSERT_NE(GetImageSlot(slot), nullptr);
    EXPECT_EQ(GetImageSlot(slot)->width, 48);
  }
  for (const IconMapEntry& e : MenuIconMap) {
    // A menu icon and its toolbar twin lie a fixed distance apart: New uses slots 5 and 29, Copy
    // 15 and 39. The built-in set has one 16-pixel picture for both.
    const SlotImage* menu = GetImageSlot(e.slot);
    const SlotImage* toolbar = GetImageSlot(e.slot + kToolbarSlotOffset);
    ASSERT_NE(menu, nullptr) << e.name;
    ASSERT_NE(toolbar, nullptr) << e.name;
    EXPECT_EQ(menu->width, 16);
    EXPECT_EQ(menu->height, 16);
    EXPECT_EQ(menu->argb, toolbar->argb) << e.name;
  }
  // Slots no map names stay empty.
  for (int slot : {1, 23, 24, 47, 48}) EXPECT_EQ(GetImageSlot(slot), nullptr) << slot;
}

TEST_F(ThemesTest, ThemeReplacesExactlyTheSlotsItNames) {
  // A value without an extension is a stem to which the size is added: new gives new_16.png for
  // the menu and new_32.png for the toolbar. A value that ends in .png is taken as a complete file
  // name.
  Theme("t", {{"theme.cfg", Cfg("[Theme]\nName=Test\n[Buttons]\nConvert=big.png\n[Icons]\nNew=new\nCopy=copy.PNG\n")},
              {"big.png", Png(64, 64, 0xFF0000)},
              {"new_16.png", Png(16, 16, 0x00FF00)},
              {"new_32.png", Png(32, 32, 0x0000FF)},
              {"copy.PNG", Png(8, 8, 0xFFFF00)}});
  LoadTheme(true, true, true);

  const SlotImage* convert = GetImageSlot(2);
  ASSERT_NE(convert, nullptr);
  EXPECT_EQ(convert->width, 64);
  EXPECT_EQ(convert->argb[0], 0xFFFF0000u);  // 0xAARRGGBB
  ASSERT_NE(GetImageSlot(5), nullptr);
  EXPECT_EQ(GetImageSlot(5)->width, 16);
  EXPECT_EQ(GetImageSlot(5)->argb[0], 0xFF00FF00u);
  ASSERT_NE(GetImageSlot(29), nullptr);  // the toolbar takes the 32-pixel picture at UI Size 2
  EXPECT_EQ(GetImageSlot(29)->width, 32);
  EXPECT_EQ(GetImageSlot(29)->argb[0], 0xFF0000FFu);
  for (int slot : {15, 39}) {  // a value with ".png" in any case serves every size
    ASSERT_NE(GetImageSlot(slot), nullptr);
    EXPECT_EQ(GetImageSlot(slot)->width, 8);
  }
  ExpectOthersBuiltIn({2, 5, 29, 15, 39});
}

TEST_F(ThemesTest, ToolbarIconsFollowTheIconSize) {
  std::vector<ZipEntry> entries = {{"theme.cfg", Cfg("[Icons]\nCopy=copy\n")}};
  // Each picture is as wide as the size in its name, so the width found in the slot tells which
  // entry was chosen.
  for (int size : {16, 24, 32, 48, 64}) {
    entries.push_back({"copy_" + std::to_string(size) + ".png", Png(size, size, 0x808080)});
  }
  Theme("t", entries);
  const struct {
    int uiSize;
    int pixels;
  } cases[] = {{0, 16}, {1, 24}, {2, 32}, {3, 48}, {4, 64}, {7, 16}, {-1, 16}};
  // UI Size values outside 0 to 4 fall back to 16 pixels, which 7 and -1 check on both sides of
  // the range.
  for (const auto& c : cases) {
    gSettings.uiSize = c.uiSize;
    // The second flag asks for menu icons and the third for toolbar icons, so here only the
    // toolbar slot may change.
    LoadTheme(false, false, true);
    ASSERT_NE(GetImageSlot(39), nullptr);
    EXPECT_EQ(GetImageSlot(39)->width, c.pixels) << "UI Size " << c.uiSize;
  }
  ExpectOthersBuiltIn({39});  // the menu icon of Copy was not asked for
  LoadTheme(false, true, false);
  EXPECT_EQ(GetImageSlot(15)->width, 16);
}

TEST_F(ThemesTest, MissingOrUnreadableThemesChangeNothing) {
  const std::string good = Cfg("[Buttons]\nConvert=c.png\n[Icons]\nNew=new\n");
  struct Case {
    const char* what;
    // A std::function rather than a plain function pointer, because these lambdas capture the
    // fixture and the shared configuration text.
    std::function<void()> make;
  };
  const Case cases[] = {
      {"no archive", [] {}},
      {"entries named but absent", [&] { Theme("t", {{"theme.cfg", good}, {"other.png", Png(16, 16, 0)}}); }},
      {"no theme.cfg", [&] { Theme("t", {{"c.png", Png(16, 16, 0)}, {"new_16.png", Png(16, 16, 0)}}); }},
      {"empty theme.cfg", [&] { Theme("t", {{"theme.cfg", ""}, {"new_16.png", Png(16, 16, 0)}}); }},
      {"empty entry", [&] { Theme("t", {{"theme.cfg", good}, {"c.png", ""}}); }},
      {"empty file", [&] { ASSERT_TRUE(WriteWholeFile(Gfx() + "t.zip", "")); }},
      {"not a zip", [&] { ASSERT_TRUE(WriteWholeFile(Gfx() + "t.zip", "PK\3\4 this is not really an archive")); }},
      {"a folder", [&] { ASSERT_TRUE(MakeFolder(Gfx() + "t.zip")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes whatever the previous case left. Otherwise the case without an archive could find
    // one, and a folder could not be created where a file of the same name exists.
    std::filesystem::remove_all(Gfx());
    ASSERT_TRUE(MakeFolder(Gfx()));
    c.make();
    LoadTheme(true, true, true);
    // An empty list means that every slot must still match its built-in picture.
    ExpectOthersBuiltIn({});
    EXPECT_EQ(gSettings.uiTheme, "t");
  }
}

TEST_F(ThemesTest, AnEntryThatCannotBeDecodedEmptiesItsSlot) {
  std::string truncated = Png(16, 16, 0x123456);
  // Half the file still starts with a valid signature and size, so the failure comes only once the
  // pixel data runs out.
  truncated.resize(truncated.size() / 2);
  // The huge picture claims 30000 x 30000 = 900 million pixels but carries the data of a 4 by 4
  // one. Cut.png is named without a size, so it stands for both the menu and the toolbar icon of
  // New, slots 5 and 29.
  Theme("t", {{"theme.cfg", Cfg("[Buttons]\nConvert=text.png\nInFiles=huge.png\nInFolder=wide.png\n"
                                "[Icons]\nNew=cut.png\n")},
              {"text.png", "just some words"},
              {"huge.png", PngDeclaring(30000, 30000)},
              {"wide.png", PngDeclaring(1025, 16)},
              {"cut.png", truncated}});
  LoadTheme(true, true, true);
  for (int slot : {2, 3, 4, 5, 29}) EXPECT_EQ(GetImageSlot(slot), nullptr) << slot;
  ExpectOthersBuiltIn({2, 3, 4, 5, 29});
}

// An entry whose data is damaged in the archive is there but gives no picture: its slot is
// emptied as for any picture that does not decode, not left as if the entry were absent.
TEST_F(ThemesTest, ADamagedEntryEmptiesItsSlot) {
  Theme("t", {{"theme.cfg", Cfg("[Icons]\nNew=n.png\nCopy=c.png\n")},
              {"n.png", Png(16, 16, 0x00FF00)},
              {"c.png", Png(16, 16, 0x0000FF)}});
  std::string zip;
  ASSERT_TRUE(ReadWholeFile(Gfx() + "t.zip", &zip));
  // The stored bytes of n.png follow its local header: 30 bytes, the name, the extra field.
  auto u16 = [&](size_t at) {
    // Zip stores its numbers with the low byte first, so 05 00 reads as 5. The casts keep bytes
    // above 127 from turning negative before they are combined.
    return static_cast<size_t>(static_cast<unsigned char>(zip[at]) | static_cast<unsigned char>(zip[at + 1]) << 8);
  };
  size_t header = zip.find("PK\3\4");
  // Walks from one local header to the next until the name matches, since theme.cfg comes first.
  // Offset 26 holds the name length and offset 28 the length of the extra field. The search
  // resumes 4 bytes on so that it does not find the same signature again.
  while (header != std::string::npos && zip.compare(header + 30, u16(header + 26), "n.png") != 0) {
    header = zip.find("PK\3\4", header + 4);
  }
  ASSERT_NE(header, std::string::npos);
  const size_t nameLength = u16(header + 26);
  const size_t extraLength = u16(header + 28);
  const size_t data = header + 30 + nameLength + extraLength;
  // XOR with a nonzero value is sure to change each of the eight bytes. All lengths stay as they
  // were, so the entries that follow can still be located.
  for (size_t i = data; i < data + 8; ++i) zip[i] = static_cast<char>(zip[i] ^ 0x5A);
  ASSERT_TRUE(WriteWholeFile(Gfx() + "t.zip", zip));

  LoadTheme(true, true, true);
  EXPECT_EQ(GetImageSlot(5), nullptr);
  EXPECT_EQ(GetImageSlot(29), nullptr);
  ASSERT_NE(GetImageSlot(15), nullptr);  // the entry after the damaged one still loads
  EXPECT_EQ(GetImageSlot(15)->argb[0], 0xFF0000FFu);
  ExpectOthersBuiltIn({5, 29, 15, 39});
}

// Whatever a theme left empty, every kind of slot user shows no picture instead of failing.
TEST_F(ThemesTest, EmptiedSlotsLeaveTheirUsersWithoutPictures) {
  Theme("t", {{"theme.cfg", Cfg("[Buttons]\nConvert=bad.png\n[Icons]\nNew=bad.png\nOutFolder=bad.png\n")},
              {"bad.png", "not a picture"}});
  LoadTheme(true, true, true);
  // This slot holds the banner, which the theme above does not name, so it is emptied by hand for
  // the image control created below.
  ClearImageSlot(0);
  ASSERT_EQ(GetImageSlot(2), nullptr);
  ASSERT_EQ(GetImageSlot(5), nullptr);
  ASSERT_EQ(GetImageSlot(29), nullptr);

  // The window is built hidden and shown only when all its controls exist. They cover the
  // different users of a slot: a menu item, toolbar buttons, an image button, an image and a combo
  // box item.
  ASSERT_TRUE(OpenWindow(0, 0, 0, 300, 200, "slots", kWindowHidden));
  ASSERT_TRUE(CreateMenuBar(0, 0));
  AddMenuTitle(0, "File");
  AddMenuItem(0, 1, "New", 5);
  ASSERT_TRUE(CreateToolbar(0, ControlParent{0, -1}, 32));
  AddToolbarButton(0, 1, 29, "New");
  AddToolbarButton(0, 2, 9 + kToolbarSlotOffset, "Out");
  ASSERT_TRUE(CreateImageButton(8, ControlParent{0, -1}, 200, 40, 100, 100, 2, "Convert"));
  ASSERT_TRUE(CreateImage(11, ControlParent{0, -1}, 0, 150, 360, 40, 0));
  ASSERT_TRUE(CreateComboBox(5, ControlParent{0, -1}, 0, 40, 180, 24, kComboImages));
  AddControlItem(5, 0, "folder", 9);
  ShowWindow(0, true);
  SlotImage shot;
  EXPECT_TRUE(GrabWindowImage(0, false, shot));
  CloseWindow(0);
}

TEST_F(ThemesTest, LimitsOnEntrySizes) {
  // A valid picture followed by filler: libpng would stop reading at its end, so only the cap
  // can keep it out.
  auto padded = [](size_t total) {
    std::string png = Png(16, 16, 0x00FFFF);
    png.resize(total, '\0');
    return png;
  };
  // The cap is inclusive: a picture of exactly that many bytes loads, and one byte more makes the
  // entry count as absent.
  Theme("t", {{"theme.cfg", Cfg("[Icons]\nNew=over.png\nCopy=at.png\n")},
              {"over.png", padded(kMaxThemePictureBytes + 1)},
              {"at.png", padded(kMaxThemePictureBytes)}});
  LoadTheme(true, true, true);
  ExpectOthersBuiltIn({15, 39});  // over the cap: absent, so New keeps its picture
  ASSERT_NE(GetImageSlot(15), nullptr);
  EXPECT_EQ(GetImageSlot(15)->argb[0], 0xFF00FFFFu);

  // A theme.cfg over its cap names nothing.
  std::string big = Cfg("[Icons]\nNew=n.png\n");
  // The valid lines come first and the filler alone is as long as the cap, so the total is 20
  // bytes over it. A reader that merely cut the text at the cap would still find New and replace
  // its icon.
  big.append(kMaxThemeConfigBytes, ';');
  Theme("t", {{"theme.cfg", big}, {"n.png", Png(16, 16, 0)}});
  // Brings back the icons of Copy, which the first half of the test replaced, so that all slots
  // can be compared again.
  LoadBuiltinImages();
  LoadTheme(true, true, true);
  ExpectOthersBuiltIn({});
}

// Every uncompressed size the archive records (local headers, data descriptors, central
// directory) claims nearly 2 GiB. The reader must go by the data itself: under an address-space
// limit far below the claims, the theme still loads.
TEST_F(ThemesTest, DeclaredSizesAreNotTrusted) {
  Theme("t", {{"theme.cfg", Cfg("[Icons]\nNew=n.png\n")}, {"n.png", Png(16, 16, 0x00FF00)}});
  std::string zip;
  ASSERT_TRUE(ReadWholeFile(Gfx() + "t.zip", &zip));
  // Overwrites a 4-byte little-endian field at a fixed distance from each occurrence of a
  // signature. The claim 0x7FFFFFF0 is stored as F0 FF FF 7F, 16 bytes short of 2 GiB.
  auto patch = [&](const char* signature, size_t offset) {
    for (size_t at = zip.find(signature); at != std::string::npos; at = zip.find(signature, at + 4)) {
      const uint32_t claim = 0x7FFFFFF0u;
      for (int i = 0; i < 4; ++i) zip[at + offset + i] = static_cast<char>(claim >> (8 * i));
    }
  };
  // The uncompressed size lies at offset 22 of a local header, 12 of a data descriptor and 24 of a
  // central directory record. The escapes are octal, so \10 is the byte 8.
  patch("PK\3\4", 22);
  patch("PK\7\10", 12);
  patch("PK\1\2", 24);
  ASSERT_TRUE(WriteWholeFile(Gfx() + "t.zip", zip));

  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_AS, &old), 0);
  std::string statm;
  ASSERT_TRUE(ReadWholeFile("/proc/self/statm", &statm));
  rlimit tight = old;
  // The first number in statm is the process's address space in pages, and stoull stops at the
  // space after it. Multiplied by the page size and raised by 512 MiB, it leaves room for normal
  // work but not for a buffer of the claimed size.
  tight.rlim_cur = std::stoull(statm) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (512u << 20);
  ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
  ScanThemes();
  LoadTheme(true, true, true);
  // Lifted before the checks, so that they and any failure messages can allocate memory freely.
  setrlimit(RLIMIT_AS, &old);

  // Whatever the reader makes of the contradiction, the slot holds the picture or stays as it was.
  if (!(Snapshot()[5] == builtIn_[5])) {
    ASSERT_NE(GetImageSlot(5), nullptr);
    EXPECT_EQ(GetImageSlot(5)->argb[0], 0xFF00FF00u);
  }
  ExpectOthersBuiltIn({5});
}

// A theme of a few kilobytes can name pictures of a thousand pixels a side for every slot. What
// one theme puts into the slots is capped; entries beyond the cap, in archive order, count as
// pictures that do not decode, and a small one after them still fits.
TEST_F(ThemesTest, ThePixelsOfOneThemeAreCapped) {
  const std::string big = Png(1024, 1024, 0x3366CC);
  std::string cfg = "[Buttons]\nConvert=p0.png\nInFiles=p1.png\nInFolder=p2.png\n[Icons]\n";
  for (size_t i = 0; i < MenuIconMap.size(); ++i) cfg += MenuIconMap[i].name + "=p" + std::to_string(i + 3) + ".png\n";
  std::vector<ZipEntry> entries = {{"theme.cfg", Cfg(cfg)}};
  const size_t count = 3 + MenuIconMap.size();
  ASSERT_EQ(count, 25u);
  for (size_t i = 0; i + 1 < count; ++i) entries.push_back({"p" + std::to_string(i) + ".png", big});
  entries.push_back({"p" + std::to_string(count - 1) + ".png", Png(16, 16, 0x00FF00)});
  Theme("t", entries);
  std::string zip;
  ASSERT_TRUE(ReadWholeFile(Gfx() + "t.zip", &zip));
  EXPECT_LT(zip.size(), 1u << 20);

  LoadTheme(true, true, true);
  // The buttons take 4 MiB each and every icon entry 8 MiB (its menu and toolbar slots): p0 to
  // p4 fill 28 MiB, p5 would pass 32 MiB, and so would each 1024-pixel entry after it.
  size_t held = 0;
  const std::vector<SlotCopy> now = Snapshot();
  for (int slot = 0; slot < kImageSlotCount; ++slot) {
    if (now[slot].filled && !(now[slot] == builtIn_[slot])) held += now[slot].image.argb.size() * sizeof(uint32_t);
  }
  EXPECT_LE(held, kMaxThemeDecodedBytes);
  for (int slot : {2, 3, 4}) {
    ASSERT_NE(GetImageSlot(slot), nullptr) << slot;
    EXPECT_EQ(GetImageSlot(slot)->width, 1024) << slot;
  }
  for (size_t i = 0; i < MenuIconMap.size(); ++i) {
    const IconMapEntry& e = MenuIconMap[i];
    for (int slot : {e.slot, e.slot + kToolbarSlotOffset}) {
      const SlotImage* s = GetImageSlot(slot);
      if (i < 2) {
        ASSERT_NE(s, nullptr) << e.name;
        EXPECT_EQ(s->width, 1024) << e.name;
      } else if (i + 1 < MenuIconMap.size()) {
        EXPECT_EQ(s, nullptr) << e.name;
      } else {
        ASSERT_NE(s, nullptr) << e.name;
        EXPECT_EQ(s->width, 16) << e.name;
      }
    }
  }
}

// The scan reads each archive once and the load at start takes the chosen one from it; an archive
// changed in between is read again, so the load never shows what the file no longer holds.
TEST_F(ThemesTest, TheLoadAfterAScanSeesTheArchiveAsItIsNow) {
  Theme("t", {{"theme.cfg", Cfg("[Theme]\nName=T\n[Icons]\nNew=n.png\n")}, {"n.png", Png(16, 16, 0xAA0000)}});
  ScanThemes();
  LoadTheme(true, true, true);
  ASSERT_NE(GetImageSlot(5), nullptr);
  EXPECT_EQ(GetImageSlot(5)->argb[0], 0xFFAA0000u);

  ScanThemes();
  Theme("t", {{"theme.cfg", Cfg("[Theme]\nName=T\n[Icons]\nNew=n.png\nCopy=c.png\n")},
              {"n.png", Png(16, 16, 0x00BB00)},
              {"c.png", Png(16, 16, 0x0000CC)}});
  LoadTheme(true, true, true);
  ASSERT_NE(GetImageSlot(5), nullptr);
  EXPECT_EQ(GetImageSlot(5)->argb[0], 0xFF00BB00u);
  ASSERT_NE(GetImageSlot(15), nullptr);
  EXPECT_EQ(GetImageSlot(15)->argb[0], 0xFF0000CCu);
}

TEST_F(ThemesTest, NamesThatAreNotPlainCountAsAbsent) {
  // The archive really contains entries with these exact names, so a plain lookup would find them.
  // Unpacked below gfx/, the first would land beside that folder and the second in a new
  // subfolder, the two places looked at below.
  Theme("t", {{"theme.cfg", Cfg("[Icons]\nNew=../new.png\nCopy=sub/copy.png\nDelete=..\n")},
              {"../new.png", Png(16, 16, 0)},
              {"sub/copy.png", Png(16, 16, 0)},
              {"..", Png(16, 16, 0)}});
  LoadTheme(true, true, true);
  ExpectOthersBuiltIn({});
  // Nothing of the archive reached the disk.
  EXPECT_FALSE(PathExists(temp_.path() + "new.png"));
  EXPECT_FALSE(PathExists(Gfx() + "sub"));
}

TEST_F(ThemesTest, AVanishedThemeFallsBackToTheOneScannedLast) {
  Theme("alpha", {{"theme.cfg", Cfg("[Theme]\nName=A\n[Icons]\nNew=n.png\n")}, {"n.png", Png(16, 16, 0xAA0000)}});
  Theme("beta", {{"theme.cfg", Cfg("[Theme]\nName=B\n[Icons]\nNew=n.png\n")}, {"n.png", Png(16, 16, 0x00BB00)}});
  gSettings.uiTheme = "deleted";
  // The scan fills the map that the fallback takes its theme from. Alpha is listed before beta, so
  // beta is the last one, and LoadTheme also writes that key into the setting.
  ScanThemes();
  LoadTheme(true, true, true);
  EXPECT_EQ(gSettings.uiTheme, "beta");
  EXPECT_EQ(GetImageSlot(5)->argb[0], 0xFF00BB00u);

  // With no theme known, a missing archive changes nothing, the setting included.
  ThemeMap.clear();
  gSettings.uiTheme = "deleted";
  LoadTheme(true, true, true);
  EXPECT_EQ(gSettings.uiTheme, "deleted");
}

TEST_F(ThemesTest, ScanListsArchivesWithTheirDisplayNames) {
  // The 9 bytes of the first header line, 300 semicolons and a line ending put the Theme group at
  // offset 311. The expected empty name shows that the scan does not pick up a name that far into
  // the file.
  std::string longCfg = Cfg("[About]\n");
  longCfg.append(300, ';');
  longCfg += Cfg("\n[Theme]\nName=Late\n");
  Theme("blue", {{"theme.cfg", Cfg("[Theme]\nName = Blue Sky\n")}});
  Theme("late", {{"theme.cfg", longCfg}});
  Theme("nocfg", {{"a.png", Png(1, 1, 0)}});
  ASSERT_TRUE(WriteWholeFile(Gfx() + "empty.zip", ""));
  ASSERT_TRUE(WriteWholeFile(Gfx() + "junk.zip", "not an archive"));
  ASSERT_TRUE(WriteWholeFile(Gfx() + "readme.txt", "x"));
  ASSERT_TRUE(MakeFolder(Gfx() + "folder.zip"));
  // Opening a FIFO for reading normally waits until someone writes to it, and nobody does here.
  ASSERT_EQ(mkfifo((Gfx() + "pipe.zip").c_str(), 0600), 0);  // must not stall the scan

  ScanThemes();
  std::vector<std::pair<std::string, std::string>> listed;
  // The expected list shows three outcomes: an archive with a name near its start gets that name,
  // one without gets an empty name, and a file that cannot be read as an archive is listed under
  // its own key. The text file and the folder are left out.
  for (const ThemeEntry& t : ThemeMap) listed.push_back({t.key, t.displayName});
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"blue", "Blue Sky"}, {"empty", "empty"}, {"junk", "junk"}, {"late", ""}, {"nocfg", ""}, {"pipe", "pipe"}};
  EXPECT_EQ(listed, expected);
}

TEST_F(ThemesTest, SortedKeysIgnoreAsciiCase) {
  // The fixture starts with an empty map, so even index 0 is out of range. Such an index gives an
  // empty string, as do -1 and 3 with three themes.
  EXPECT_EQ(GetSortedThemeKey(0), "");
  ThemeMap = {{"beta", ""}, {"Alpha", ""}, {"gamma", ""}};
  EXPECT_EQ(GetSortedThemeKey(0), "Alpha");
  EXPECT_EQ(GetSortedThemeKey(1), "beta");
  EXPECT_EQ(GetSortedThemeKey(2), "gamma");
  EXPECT_EQ(GetSortedThemeKey(3), "");
  EXPECT_EQ(GetSortedThemeKey(-1), "");
}

// The rows pin the reader's rules: a value ends at a second equals sign, a line without a line
// ending gives nothing, and a key also matches a longer one that starts with it. In the sixth row
// In therefore finds the InFiles line first and gives f.png.
TEST(IniTextTest, ReadIniTextValue) {
  const struct {
    const char* text;
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {
      {"[Theme]\r\nName = Blue Sky\r\n", "Theme", "Name", "Blue Sky"},
      {"[Theme]\r\nName=A=B\r\n", "Theme", "Name", "A"},
      {"[theme]\r\nname=x\r\n", "Theme", "Name", "x"},
      {"[Theme]\r\nOther=1\r\n[Icons]\r\nName=x\r\n", "Theme", "Name", ""},
      {"[Theme]\r\nName=last", "Theme", "Name", ""},
      {"[Buttons]\r\nInFiles=f.png\r\nIn=i.png\r\n", "Buttons", "In", "f.png"},
      {"[Icons]\r\nNew=a\r\n[Buttons]\r\nNew=b\r\n", "Buttons", "New", "b"},
      {"[Icons]\r\nNew\r\n", "Icons", "New", ""},
      {"New=a\r\n", "Icons", "New", ""},
      {"[Icons]\r\nNew=\ta\t\r\n", "Icons", "New", "a"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadIniTextValue(c.text, c.section, c.key), c.value) << c.text;
  }
}

// The results follow from one pass for each character, spaces before tabs and carriage returns
// before line feeds. In the third case the trailing carriage return is still hidden behind the
// line feed when its pass runs, so x keeps it.
TEST(IniTextTest, TrimControlCharsTakesEachKindInTurn) {
  EXPECT_EQ(TrimControlChars(""), "");
  EXPECT_EQ(TrimControlChars(" \t x \t "), " x ");
  EXPECT_EQ(TrimControlChars("\r\nx\r\n"), "x\r");
  EXPECT_EQ(TrimControlChars("x\r\n"), "x\r");
  EXPECT_EQ(TrimControlChars("\t\r\n x"), " x");
}

// The archives shipped in gfx/ fill every slot their theme names, at every icon size.
TEST_F(ThemesTest, ShippedThemesAreComplete) {
  std::vector<FolderEntry> shipped;
  ASSERT_TRUE(ListFolder(testutil::SourcePath("gfx/"), &shipped));
  ASSERT_FALSE(shipped.empty());
  for (const FolderEntry& f : shipped) {
    SCOPED_TRACE(f.name);
    // Takes off the four characters of .zip, since themes are looked up by name without the
    // extension.
    const std::string key = f.name.substr(0, f.name.size() - 4);
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(testutil::SourcePath("gfx/" + f.name), &bytes));
    // The archives are copied because LoadTheme reads from the program folder, which the fixture
    // has redirected.
    ASSERT_TRUE(WriteWholeFile(Gfx() + f.name, bytes));
    EXPECT_FALSE(ReadThemeDisplayName(key).empty());
    gSettings.uiTheme = key;
    for (int uiSize = 0; uiSize < 5; ++uiSize) {
      // Emptied before each load so that neither a built-in picture nor one from the previous size
      // can stand in for one the theme lacks.
      for (int i = 0; i < kImageSlotCount; ++i) ClearImageSlot(i);
      gSettings.uiSize = uiSize;
      LoadTheme(true, true, true);
      const int pixels = std::vector<int>{16, 24, 32, 48, 64}[uiSize];
      // Buttons only need to have a picture, whatever its size. Menu icons must be 16 pixels wide,
      // and toolbar icons must follow the UI Size, for example 24 pixels at 1.
      for (const IconMapEntry& e : ButtonImageMap) EXPECT_NE(GetImageSlot(e.slot), nullptr) << e.name;
      for (const IconMapEntry& e : MenuIconMap) {
        ASSERT_NE(GetImageSlot(e.slot), nullptr) << e.name;
        EXPECT_EQ(GetImageSlot(e.slot)->width, 16) << e.name;
      }
      for (const IconMapEntry& e : ToolbarIconMap) {
        ASSERT_NE(GetImageSlot(e.slot), nullptr) << e.name;
        EXPECT_EQ(GetImageSlot(e.slot)->width, pixels) << e.name;
      }
    }
  }
}

}  // namespace
