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
std::string ReadThemeConfig(const std::string& path, bool* opened) {
  std::string cfg;
  bool seen = false;
  *opened = ReadZipEntries(
      path, [&](const std::string& name) { return !seen && name == kThemeConfigName ? kMaxThemeConfigBytes : 0; },
      [&](const std::string&, std::string data, ZipEntryRead read) {
        seen = true;
        if (read == ZipEntryRead::Whole) cfg = Latin1ToUtf8(data);
      });
  return cfg;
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
  std::string result = key;
  std::string head;
  bool seen = false;
  const bool opened = ReadZipEntries(
      ThemeArchivePath(key), [&](const std::string& name) { return !seen && name == kThemeConfigName ? kDisplayNameBytes : 0; },
      [&](const std::string&, std::string data, ZipEntryRead) {
        seen = true;
        head = std::move(data);
      });
  if (opened) result = ReadIniTextValue(Latin1ToUtf8(head), "Theme", "Name");
  return result;
}

int ScanThemes() {
  std::vector<FolderEntry> entries;
  const std::string folder = gJob.programFolder + "gfx/";
  if (!ListFolder(folder, &entries)) return 0;
  for (const FolderEntry& e : entries) {
    constexpr std::string_view kSuffix = ".zip";
    if (e.isFolder || e.name.size() <= kSuffix.size() || !e.name.ends_with(kSuffix)) continue;
    if (!IsFile(folder + e.name)) continue;
    const std::string key = e.name.substr(0, e.name.size() - kSuffix.size());
    auto known = std::find_if(ThemeMap.begin(), ThemeMap.end(), [&](const ThemeEntry& t) { return t.key == key; });
    if (known == ThemeMap.end()) {
      if (static_cast<int>(ThemeMap.size()) >= kMaxThemes) break;
      ThemeMap.push_back({key, ReadThemeDisplayName(key)});
    } else {
      known->displayName = ReadThemeDisplayName(key);
    }
    gLastScannedKey = key;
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
  bool opened = false;
  const std::string cfg = ReadThemeConfig(path, &opened);
  if (!opened) return 0;

  std::vector<SlotRequest> requests;
  if (buttons) AddRequests(cfg, ButtonImageMap, "Buttons", 16, &requests);
  if (menuIcons) AddRequests(cfg, MenuIconMap, "Icons", 16, &requests);
  if (toolbarIcons) AddRequests(cfg, ToolbarIconMap, "Icons", GetToolbarIconSize(gSettings.uiSize), &requests);

  // Each named entry is read and decoded once, however many slots share it; only entries that a
  // slot asks for are read at all. Names that are not plain never arrive from the reader.
  std::map<std::string, std::optional<DecodedPicture>> pictures;
  for (const SlotRequest& r : requests) pictures.emplace(r.entry, std::nullopt);
  // A damaged entry stays without a picture, like one that does not decode.
  std::map<std::string, ZipEntryRead> delivered;
  ReadZipEntries(
      path,
      [&](const std::string& name) {
        return pictures.count(name) && !delivered.count(name) ? kMaxThemePictureBytes : 0;
      },
      [&](const std::string& name, std::string data, ZipEntryRead read) {
        delivered[name] = read;
        if (read != ZipEntryRead::Whole) return;
        DecodedPicture picture;
        if (DecodePicture(data, &picture)) pictures[name] = std::move(picture);
      });

  for (const SlotRequest& r : requests) {
    auto d = delivered.find(r.entry);
    // Absent or oversized: the slot keeps its picture.
    if (d == delivered.end() || d->second == ZipEntryRead::TooLarge) continue;
    const std::optional<DecodedPicture>& picture = pictures[r.entry];
    if (!picture) {
      ClearImageSlot(r.slot);
      continue;
    }
    SetImageSlot(r.slot, SlotImage{picture->width, picture->height, picture->argb});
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
