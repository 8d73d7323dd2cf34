#include "app/settings_file.h"

#include "core/app_settings.h"
#include "core/build_constants.h"
#include "core/format_lists.h"
#include "core/preferences_file.h"
#include "platform/file_system.h"
#include "platform/special_folder.h"
#include "platform/text.h"

#include <algorithm>
#include <vector>

namespace {

using S = AppSettings;

std::string MakerWord() {
  const std::string product = kProductString;
  return product.substr(0, product.find(' '));
}

// Per-format keys of the Input and Output groups open with their extension ("JPG Quality").
bool IsKeyOfFormat(const SettingDef& def, const std::string& extension) {
  const std::string key = def.key;
  const size_t blank = key.find(' ');
  return blank != std::string::npos && EqualsIgnoreCaseAscii(key.substr(0, blank), extension);
}

const std::vector<std::string>* FormatListOfGroup(const std::string& group) {
  if (group == "Input") return &InputExtensionList;
  if (group == "Output") return &OutputExtensionList;
  return nullptr;
}

std::string ValueText(const AppSettings& s, const SettingDef& def) {
  if (def.kind == SettingKind::Int32 && def.member == SettingMember(&S::cfg)) {
    return std::to_string(kSettingsVersion);
  }
  return VisitSetting(
      s, def.member, [](const std::string& v) { return v; },
      [](float v) { return FormatPreferencesDecimal(v); },
      [&](const auto&) { return std::to_string(GetSettingInt(s, def)); });
}

void ReadValue(AppSettings& s, const SettingDef& def, const std::string& value) {
  VisitSetting(
      s, def.member, [&](std::string& v) { v = value; },
      [&](float& v) { v = ReadPreferencesDecimal(value); },
      [&](auto&) { SetSettingInt(s, def, ReadPreferencesNumber(value)); });
}

// The group's rows in the order config.ini lists them.
std::vector<const SettingDef*> RowsInFileOrder(const std::string& group) {
  std::vector<const SettingDef*> rows;
  for (const SettingDef& def : PersistedSettings()) {
    if (group == def.group) rows.push_back(&def);
  }
  std::stable_sort(rows.begin(), rows.end(), [](const SettingDef* a, const SettingDef* b) {
    return a->fileOrder < b->fileOrder;
  });
  const std::vector<std::string>* formats = FormatListOfGroup(group);
  if (!formats) return rows;
  // The shared keys ("Format") first, then the keys of each listed format in the list's order;
  // formats the list does not hold are not written.
  std::vector<const SettingDef*> ordered;
  for (const SettingDef* def : rows) {
    if (std::string(def->key).find(' ') == std::string::npos) ordered.push_back(def);
  }
  for (const std::string& extension : *formats) {
    for (const SettingDef* def : rows) {
      if (IsKeyOfFormat(*def, extension)) ordered.push_back(def);
    }
  }
  return ordered;
}

std::vector<std::string> GroupsInFileOrder() {
  std::vector<std::string> groups;
  for (const SettingDef& def : PersistedSettings()) {
    if (std::find(groups.begin(), groups.end(), def.group) == groups.end()) {
      groups.push_back(def.group);
    }
  }
  return groups;
}

std::string BuildSettingsText(const AppSettings& s) {
  std::string text = BeginPreferencesText();
  for (const std::string& group : GroupsInFileOrder()) {
    AddPreferencesGroup(text, group);
    if (group != "Window" || s.saveWindowPosition != 0) {
      for (const SettingDef* def : RowsInFileOrder(group)) {
        AddPreferencesKey(text, def->key, ValueText(s, *def));
      }
    }
    AddPreferencesComment(text, "");
  }
  return text;
}

// Fills gSettings, which SetDefaultSettings works on.
void ReadSettings(const PreferencesFile& file) {
  AppSettings& s = gSettings;
  // What a file does not hold takes the desktop default, except that a missing version counts
  // as the oldest and a missing position is 100,100 rather than centred.
  SetDefaultSettings(0);
  s.cfg = 0;
  s.windowX = 100;
  s.windowY = 100;
  for (const SettingDef& def : PersistedSettings()) {
    const PreferencesGroup* group = FindPreferencesGroup(file, def.group);
    const std::string* value = group ? FindPreferencesValue(*group, def.key) : nullptr;
    if (value) ReadValue(s, def, *value);
  }
}

int32_t ReadOlderNumber(const PreferencesFile& file, const char* group, const char* key) {
  const PreferencesGroup* g = FindPreferencesGroup(file, group);
  const std::string* value = g ? FindPreferencesValue(*g, key) : nullptr;
  return value ? ReadPreferencesNumber(*value) : 0;
}

void MigrateSettings(AppSettings& s, const PreferencesFile& file) {
  // Masks of older versions named the file without its extension; "%ext%" is matched exactly.
  if (s.cfg < 11 && s.filenameMask.find("%ext%") == std::string::npos) s.filenameMask += ".%ext%";
  // Two choices were inserted before the old RAW load modes.
  if (s.cfg < 14 && s.rawLoadAs != RawLoadAs::Auto) s.rawLoadAs += 2;
  if (s.cfg < 19) {
    const int32_t psd = ReadOlderNumber(file, "Input", "PSD Color Model");
    const int32_t tiff = ReadOlderNumber(file, "Output", "TIFF Color Model");
    if (psd != ColorMode::Rgb) s.psdColorMode = psd;
    if (tiff != ColorMode::Rgb) s.tiffColorMode = tiff;
  }
}

}  // namespace

std::string GetSettingsFolder(const std::string& maker, const std::string& program) {
  std::string path = GetSpecialFolder(kAppDataFolder);
  if (path.empty() || path.back() != '/') path += '/';
  // Unlike the Windows folder it stands for, ~/.config need not exist on a fresh account.
  for (size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    const std::string level = path.substr(0, slash + 1);
    if (!PathExists(level)) MakeFolder(level);
  }
  for (const std::string& part : {maker, program}) {
    const std::string level = path + part + '/';
    if (!PathExists(level)) MakeFolder(level);
    path = level;
  }
  return path;
}

std::string BuildSettingsFilePath() {
  return GetSettingsFolder(MakerWord(), kProgramFileName) + "config.ini";
}

void LoadSettings() {
  PreferencesFile file;
  if (!ReadPreferencesFile(gSettings.settingsFilePath, &file)) {
    SetDefaultSettings(0);
    return;
  }
  ReadSettings(file);
  MigrateSettings(gSettings, file);
}

void SaveSettings() {
  ReplaceFileAtomically(gSettings.settingsFilePath, BuildSettingsText(gSettings));
}
