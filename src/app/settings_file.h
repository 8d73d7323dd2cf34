// config.ini: where it lives, reading it at start-up (with the migration of older files) and
// writing it at exit and after the Preferences window's OK or Defaults.
#pragma once

#include <string>

// The layout version this build writes; files of a lower one are migrated on loading.
inline constexpr int kSettingsVersion = 19;

// <application-data folder>/<maker>/<program>/, each missing level created (a failure is
// ignored). Without an application-data folder the path starts at "/".
std::string GetSettingsFolder(const std::string& maker, const std::string& program);
// GetSettingsFolder(maker word of the product string, program file name) + "config.ini".
std::string BuildSettingsFilePath();

// Fills gSettings from gSettings.settingsFilePath. A file that cannot be read gives the desktop
// defaults; nothing is ever reported.
void LoadSettings();
// Writes gSettings to gSettings.settingsFilePath. The file is replaced in one step, so a failed
// write leaves the previous file intact; nothing is reported.
void SaveSettings();
