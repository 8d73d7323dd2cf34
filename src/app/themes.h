// Themes: ZIP archives in the program folder's gfx/ whose pictures replace the built-in ones in
// the image slots, described by their theme.cfg.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ThemeEntry {
  std::string key;          // archive file name without ".zip"
  std::string displayName;  // [Theme] Name of its theme.cfg
};

// The known themes in the order the last scan entered them (folder order, by name in bytes).
extern std::vector<ThemeEntry> ThemeMap;

// Themes beyond this many are not listed; the Preferences address them by a small index.
inline constexpr int kMaxThemes = 127;
// Limits on what a theme archive may make us hold: anything larger counts as absent.
inline constexpr size_t kMaxThemeConfigBytes = 64 * 1024;
inline constexpr size_t kMaxThemePictureBytes = 4 * 1024 * 1024;
// The pixels one LoadTheme puts into the slots (4 bytes each, once per slot): entries beyond it
// count as pictures that do not decode.
inline constexpr size_t kMaxThemeDecodedBytes = 32 * 1024 * 1024;
// Archives up to this size are read into memory once and walked there; larger ones are read
// from the open file at each walk.
inline constexpr size_t kMaxHeldThemeArchiveBytes = 8 * 1024 * 1024;

// The built-in pictures into slots 0 and 2..52 (the toolbar slots take the 16-pixel menu icons).
int LoadBuiltinImages();
// Adds every gfx/*.zip archive to ThemeMap, reading each once; the chosen theme's archive (or,
// when it is not there, the one entered last) stays open for the LoadTheme that follows.
int ScanThemes();
// The display name of the theme; the key itself when its archive is missing, empty or unreadable.
std::string ReadThemeDisplayName(const std::string& key);
// The value of key in section of an INI-style text with CR LF line ends (names in any case);
// empty when absent.
std::string ReadIniTextValue(const std::string& text, const std::string& section, const std::string& key);
// Without leading and trailing blanks, then TABs, then CRs, then LFs.
std::string TrimControlChars(const std::string& text);
// Loads the chosen families of pictures of the "UI Theme" theme into their slots.
int LoadTheme(bool buttons, bool menuIcons, bool toolbarIcons);
// The key at position index of the theme keys sorted without regard to ASCII case; empty when
// no theme is known or the position is outside the list.
std::string GetSortedThemeKey(int8_t index);
// Every theme key in that sorted order.
std::vector<std::string> SortedThemeKeys();
// Path of the archive of a theme key.
std::string ThemeArchivePath(const std::string& key);
