#include "app/themes.h"

#include "app/main_layout.h"
#include "core/app_settings.h"
#include "core/conversion_job.h"
#include "core/icon_maps.h"
#include "platform/file_system.h"
#include "platform/gui/image_slots.h"
#include "platform/picture_decoder.h"
#include "platform/text.h"
#include "platform/zip_entries.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

std::vector<ThemeEntry> ThemeMap;

namespace {

constexpr char kThemeConfigName[] = "theme.cfg";
// ReadThemeDisplayName looks at the head of theme.cfg only.
constexpr size_t kDisplayNameBytes = 255;

// The key the last scan entered last: the theme LoadTheme falls back to.
std::string gLastScannedKey;

// theme.cfg is in the 8-bit code page, which here is ISO-8859-1; text stops at a zero byte.
std::string Latin1ToUtf8(std::string_view bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == 0) break;
    AppendUtf8(out, c);
  }
  return out;
}

bool LessIgnoringAsciiCase(const std::string& a, const std::string& b) {
  const std::string la = ToLowerAscii(a);
  const std::string lb = ToLowerAscii(b);
  if (la != lb) return la < lb;
  return a < b;  // keys differing only in case still come out in one fixed order
}

struct SlotRequest {
  int32_t slot;
  std::string entry;
};

void AddRequests(const std::string& cfg, const IconMap& map, const char* section, int pixels,
                 std::vector<SlotRequest>* requests) {
  for (const IconMapEntry& icon : map) {
    std::string value = ReadIniTextValue(cfg, section, icon.name);
    if (FindIgnoreCaseAscii(value, ".png") == std::string::npos) {
      value += "_" + std::to_string(pixels) + ".png";
    }
    requests->push_back({icon.slot, std::move(value)});
  }
}

// Reads theme.cfg whole; empty when the archive lacks it or it exceeds the cap.
std::string ReadThemeConfig(const ZipArchive& archive, bool* opened) {
  std::string cfg;
  bool seen = false;
  *opened = ReadZipEntries(
      archive, [&](const std::string& name) { return !seen && name == kThemeConfigName ? kMaxThemeConfigBytes : 0; },
      [&](const std::string&, std::string data, ZipEntryRead read) {
        seen = true;
        if (read == ZipEntryRead::Whole) cfg = Latin1ToUtf8(data);
      });
  return cfg;
}

std::string DisplayNameOf(const std::string& key, const ZipArchive* archive) {
  if (!archive) return key;
  std::string head;
  bool seen = false;
  const bool opened = ReadZipEntries(
      *archive, [&](const std::string& name) { return !seen && name == kThemeConfigName ? kDisplayNameBytes : 0; },
      [&](const std::string&, std::string data, ZipEntryRead) {
        seen = true;
        head = std::move(data);
      });
  return opened ? ReadIniTextValue(Latin1ToUtf8(head), "Theme", "Name") : key;
}

// The archive a scan opened for the LoadTheme that follows it at start, so that every archive is
// read once there: the chosen theme's, or else the one scanned last (the fallback's). Handed over
// only while its path still names the same unchanged file.
struct HeldArchive {
  std::string key;
  ZipArchive archive;
};
HeldArchive gHeldArchive;

bool TakeHeldArchive(const std::string& key, const std::string& path, ZipArchive* archive) {
  HeldArchive held = std::move(gHeldArchive);
  gHeldArchive = {};
  if (held.key != key || !IsSameZipFile(held.archive, path)) return false;
  *archive = std::move(held.archive);
  return true;
}

// What a slot asks for costs its picture's pixels once per slot that shows it.
size_t DecodedCost(int64_t width, int64_t height, int uses) {
  return static_cast<size_t>(width) * static_cast<size_t>(height) * sizeof(uint32_t) * static_cast<size_t>(uses);
}

}  // namespace

std::string ThemeArchivePath(const std::string& key) { return gJob.programFolder + "gfx/" + key + ".zip"; }

std::string TrimControlChars(const std::string& text) {
  if (text.empty()) return text;
  std::string out = TrimChars(text, " ");
  for (const char* c : {"\t", "\r", "\n"}) out = TrimChars(out, c);
  return out;
}

std::string ReadIniTextValue(const std::string& text, const std::string& section, const std::string& key) {
  const size_t header = FindIgnoreCaseAscii(text, "[" + section + "]");
  if (header == std::string::npos) return "";
  size_t sectionEnd = text.find('[', header + 1);
  if (sectionEnd == std::string::npos) sectionEnd = text.size();
  const size_t lineStart = FindIgnoreCaseAscii(text, "\r\n" + key, header);
  if (lineStart == std::string::npos || lineStart <= header || lineStart >= sectionEnd) return "";
  const size_t lineEnd = text.find("\r\n", lineStart + 1);
  if (lineEnd == std::string::npos) return "";
  const std::string_view line(text.data() + lineStart, lineEnd - lineStart);
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos) return "";
  const size_t next = line.find('=', equals + 1);
  const std::string_view value =
      line.substr(equals + 1, next == std::string_view::npos ? std::string_view::npos : next - equals - 1);
  return TrimControlChars(std::string(value));
}

std::string ReadThemeDisplayName(const std::string& key) {
  ZipArchive archive;
  const bool opened = OpenZipArchive(ThemeArchivePath(key), kMaxHeldThemeArchiveBytes, &archive);
  return DisplayNameOf(key, opened ? &archive : nullptr);
}

int ScanThemes() {
  std::vector<FolderEntry> entries;
  const std::string folder = gJob.programFolder + "gfx/";
  gHeldArchive = {};
  if (!ListFolder(folder, &entries)) return 0;
  bool chosenHeld = false;
  for (const FolderEntry& e : entries) {
    constexpr std::string_view kSuffix = ".zip";
    if (e.isFolder || e.name.size() <= kSuffix.size() || !e.name.ends_with(kSuffix)) continue;
    if (!IsFile(folder + e.name)) continue;
    const std::string key = e.name.substr(0, e.name.size() - kSuffix.size());
    auto known = std::find_if(ThemeMap.begin(), ThemeMap.end(), [&](const ThemeEntry& t) { return t.key == key; });
    if (known == ThemeMap.end() && static_cast<int>(ThemeMap.size()) >= kMaxThemes) break;
    ZipArchive archive;
    const bool opened = OpenZipArchive(ThemeArchivePath(key), kMaxHeldThemeArchiveBytes, &archive);
    std::string name = DisplayNameOf(key, opened ? &archive : nullptr);
    if (known == ThemeMap.end()) {
      ThemeMap.push_back({key, std::move(name)});
    } else {
      known->displayName = std::move(name);
    }
    gLastScannedKey = key;
    if (opened && !chosenHeld) {
      chosenHeld = key == gSettings.uiTheme;
      gHeldArchive = {key, std::move(archive)};
    }
  }
  return 0;
}

int LoadTheme(bool buttons, bool menuIcons, bool toolbarIcons) {
  std::string path = ThemeArchivePath(gSettings.uiTheme);
  // The chosen theme is gone: take the one the scan found last (saved at exit like any choice).
  if (!IsFile(path) && !ThemeMap.empty() && !gLastScannedKey.empty()) {
    gSettings.uiTheme = gLastScannedKey;
    path = ThemeArchivePath(gSettings.uiTheme);
  }
  ZipArchive archive;
  if (!TakeHeldArchive(gSettings.uiTheme, path, &archive) &&
      !OpenZipArchive(path, kMaxHeldThemeArchiveBytes, &archive)) {
    return 0;
  }
  bool opened = false;
  const std::string cfg = ReadThemeConfig(archive, &opened);
  if (!opened) return 0;

  std::vector<SlotRequest> requests;
  if (buttons) AddRequests(cfg, ButtonImageMap, "Buttons", 16, &requests);
  if (menuIcons) AddRequests(cfg, MenuIconMap, "Icons", 16, &requests);
  if (toolbarIcons) AddRequests(cfg, ToolbarIconMap, "Icons", GetToolbarIconSize(gSettings.uiSize), &requests);

  // Each named entry is read and decoded once, however many slots share it; only entries that a
  // slot asks for are read at all. Names that are not plain never arrive from the reader.
  std::map<std::string, std::optional<DecodedPicture>> pictures;
  std::map<std::string, int> uses;
  for (const SlotRequest& r : requests) {
    pictures.emplace(r.entry, std::nullopt);
    ++uses[r.entry];
  }
  // A damaged entry stays without a picture, like one that does not decode; so does every entry,
  // in archive order, whose pixels would take what the theme puts into the slots beyond its cap.
  std::map<std::string, ZipEntryRead> delivered;
  size_t decodedTotal = 0;
  ReadZipEntries(
      archive,
      [&](const std::string& name) {
        return pictures.count(name) && !delivered.count(name) ? kMaxThemePictureBytes : 0;
      },
      [&](const std::string& name, std::string data, ZipEntryRead read) {
        delivered[name] = read;
        if (read != ZipEntryRead::Whole) return;
        const auto fits = [&](int64_t width, int64_t height) {
          return DecodedCost(width, height, uses[name]) <= kMaxThemeDecodedBytes - decodedTotal;
        };
        // The declared size decides before anything is decoded; sides beyond the decoder's
        // limit are refused by the decoder itself.
        int64_t width = 0, height = 0;
        if (PictureDeclaredSize(data, &width, &height) && width > 0 && height > 0 && width <= kMaxPictureSide &&
            height <= kMaxPictureSide && !fits(width, height)) {
          return;
        }
        DecodedPicture picture;
        if (!DecodePicture(data, &picture) || !fits(picture.width, picture.height)) return;
        decodedTotal += DecodedCost(picture.width, picture.height, uses[name]);
        pictures[name] = std::move(picture);
      });
  archive = {};

  for (const SlotRequest& r : requests) {
    auto d = delivered.find(r.entry);
    // Absent or oversized: the slot keeps its picture.
    if (d == delivered.end() || d->second == ZipEntryRead::TooLarge) continue;
    std::optional<DecodedPicture>& picture = pictures[r.entry];
    if (!picture) {
      ClearImageSlot(r.slot);
      continue;
    }
    // The last slot of an entry takes its pixels instead of a copy.
    const bool last = --uses[r.entry] == 0;
    SetImageSlot(r.slot, SlotImage{picture->width, picture->height, last ? std::move(picture->argb) : picture->argb});
    if (last) picture.reset();
  }
  return 0;
}

std::vector<std::string> SortedThemeKeys() {
  std::vector<std::string> keys;
  for (const ThemeEntry& t : ThemeMap) keys.push_back(t.key);
  std::sort(keys.begin(), keys.end(), LessIgnoringAsciiCase);
  return keys;
}

std::string GetSortedThemeKey(int8_t index) {
  const std::vector<std::string> keys = SortedThemeKeys();
  if (index < 0 || static_cast<size_t>(index) >= keys.size()) return "";
  return keys[static_cast<size_t>(index)];
}
