/*
 * Saves and loads a real config.ini inside a temporary folder, then compares either the bytes on
 * disk or the fields of the global gSettings. The fixture points the home and config variables
 * into that folder, fixes the display size and resets gSettings before each test. A test usually
 * fills gSettings or writes raw bytes, calls SaveSettings or LoadSettings, and checks the other
 * side. Because assigning a fresh AppSettings also wipes settingsFilePath, the path has to be set
 * again after each reset and before the next load or save.
 */
#include "app/settings_file.h"

#include "core/app_settings.h"
#include "core/format_lists.h"
#include "core/preferences_file.h"
#include "platform/display.h"
#include "platform/file_system.h"

#include "support/test_util.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using S = AppSettings;

constexpr const char* kMark = "\xEF\xBB\xBF";

// Fixes the display so that centred window positions are known numbers: a 510 by 330 window lands
// at X = (1920 - 510) / 2 = 705 and Y = (1080 - 330) / 2 = 375.
bool FullHdDisplay(int& w, int& h) {
  w = 1920;
  h = 1080;
  return true;
}

class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = temp_.path();
    // These two folders are only named here, not created. Tests that expect config.ini to be the
    // single entry under root_ rely on that.
    setenv("HOME", (root_ / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root_ / "xdg").c_str(), 1);
    BuildExtensionLists();
    SetDisplaySizeSource(FullHdDisplay);
    gSettings = AppSettings{};
    gSettings.settingsFilePath = Path("config.ini");
  }
  void TearDown() override {
    SetDisplaySizeSource(nullptr);
    fs::remove_all(root_);
  }

  std::string Path(const std::string& name) const { return (root_ / name).string(); }

  // ASSERT_TRUE needs a function that returns void, and it leaves only this helper. After a failed
  // write Load still goes on to LoadSettings, with the test already marked as failed.
  void WriteConfig(const std::string& bytes) const {
    ASSERT_TRUE(WriteWholeFile(gSettings.settingsFilePath, bytes));
  }
  // EXPECT is used because ASSERT cannot return from a function with a result. After a failed read
  // the caller gets whatever was read so far and its own comparisons still run.
  std::string ReadConfig() const {
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(gSettings.settingsFilePath, &bytes));
    return bytes;
  }
  // Loads a config.ini of these bytes into gSettings.
  void Load(const std::string& bytes) {
    WriteConfig(bytes);
    LoadSettings();
  }
  // Lists what lies directly in the temporary folder, so that a save that leaves a partial or
  // temporary file behind shows up as an extra name.
  std::vector<std::string> FolderNames() const { return testutil::EntryNames(root_); }

  testutil::TempDir temp_;
  fs::path root_;
};

// Gives every persisted setting a value that differs from its default and fits its width.
void FillDistinctValues(AppSettings& s) {
  // Numbers the settings so that text and wide integers each get their own value; two keys swapped
  // in the table would then be noticed.
  int n = 0;
  for (const SettingDef& def : PersistedSettings()) {
    ++n;
    if (auto p = std::get_if<std::string S::*>(&def.member)) {
      // The value holds a two-byte character, an equals sign and a semicolon, the characters a
      // careless reader or writer of key lines would split on or garble.
      s.*(*p) = "v" + std::to_string(n) + " caf\xC3\xA9 = ;x";
    } else if (auto p = std::get_if<float S::*>(&def.member)) {
      // 2.25 is exact in binary and fits the six decimals used in the file, so the comparison
      // after loading can be exact.
      s.*(*p) = 2.25f;
    } else if (def.kind == SettingKind::Flag) {
      SetSettingInt(s, def, 1 - def.intValue);
    } else if (def.kind == SettingKind::Int8) {
      // Stays between -100 and -1, which fits a signed byte: setting 250 gets -(50) - 1 = -51.
      SetSettingInt(s, def, -(n % 100) - 1);
    } else {
      // Setting 3 gets -100003, which needs more than 16 bits, so storing it in anything narrower
      // would change it.
      SetSettingInt(s, def, -100000 - n);
    }
  }
  // These must follow the loop, which has just given them arbitrary values. A save writes the
  // current version, so another cfg would not compare equal afterwards, and with
  // saveWindowPosition at 0 the window keys would be left out and come back as defaults.
  s.cfg = kSettingsVersion;
  s.saveWindowPosition = 1;
  s.recentOutFolders = "/home/u/out/\t/media/disk two/";
}

TEST_F(SettingsFileTest, WholeRecordSurvivesSaveAndLoad) {
  FillDistinctValues(gSettings);
  const AppSettings saved = gSettings;
  SaveSettings();
  gSettings = AppSettings{};
  gSettings.settingsFilePath = saved.settingsFilePath;
  LoadSettings();

  for (const SettingDef& def : PersistedSettings()) {
    // Input keys are written only for the formats the program reads, so the others come back
    // with their defaults.
    const bool unwritten = std::string(def.group) == "Input" && std::string(def.key) != "Format" &&
                           std::string(def.key).rfind("ICO ", 0) != 0;
    // Text and float settings are handled before unwritten is looked at, so they must survive in
    // whichever group they are. Only integer settings may fall back to their defaults.
    if (auto p = std::get_if<std::string S::*>(&def.member)) {
      EXPECT_EQ(gSettings.*(*p), saved.*(*p)) << def.key;
    } else if (auto p = std::get_if<float S::*>(&def.member)) {
      EXPECT_EQ(gSettings.*(*p), saved.*(*p)) << def.key;
    } else if (unwritten) {
      EXPECT_EQ(GetSettingInt(gSettings, def), def.intValue) << def.key;
    } else {
      EXPECT_EQ(GetSettingInt(gSettings, def), GetSettingInt(saved, def)) << def.key;
    }
  }
  EXPECT_EQ(gSettings.recentOutFolders, "/home/u/out/\t/media/disk two/");
}

TEST_F(SettingsFileTest, FirstSaveWritesTheExactLayout) {
  SetDefaultSettings(0);
  // Both dates are pinned so that the expected text does not depend on the clock.
  gSettings.updateDate = 1700000000;
  gSettings.customTimestamp = 1600000000;
  SaveSettings();
  const std::string text = ReadConfig();

  const std::string head = std::string(kMark) +
                           "\r\n[General]\r\nCFG = 19\r\nLanguage = en\r\nUpdate Range = 2\r\n"
                           "Update Date = 1700000000\r\nSave Window Position = 1\r\n; \r\n"
                           "[Window]\r\nIsMaximized = 0\r\nWidth = 510\r\nHeight = 330\r\n"
                           "X = 705\r\nY = 375\r\n; \r\n"
                           "[Interface]\r\nUI Theme = handdrawn\r\nUI Size = 2\r\n; \r\n"
                           "[Input]\r\nFormat = ico\r\nICO Frame Loading = 0\r\n; \r\n"
                           "[Output]\r\nFormat = bmp\r\nBMP BPP = 0\r\nBMP Compression = 0\r\n"
                           "BMP Color Table = 0\r\nDDS BPP = 0\r\n";
  EXPECT_EQ(text.substr(0, head.size()), head);

  // The leading line ending ties the match to the start of a line, and the trailing group header
  // proves that nothing follows XPM BPP in its group.
  const std::string tail = "\r\nWEBP Quality = 100\r\nXPM BPP = 0\r\n; \r\n[Transform]\r\n";
  EXPECT_NE(text.find(tail), std::string::npos);
  EXPECT_NE(text.find("\r\nImage Gamma = 1.000000\r\n"), std::string::npos);
  const std::string end =
      "[Advanced]\r\nFilename Mask = %filename%.%ext%\r\nFile Timestamp = 0\r\n"
      "Custom Timestamp = 1600000000\r\nOut Folders History = 1\r\nOut Folders Number = 5\r\n"
      "Keep Subfolders = 1\r\n; \r\n[File]\r\nRecent Out Folders = \r\n; \r\n";
  // Without this guard the unsigned subtraction below would wrap on a short file and substr would
  // throw instead of reporting a plain failure.
  ASSERT_GE(text.size(), end.size());
  EXPECT_EQ(text.substr(text.size() - end.size()), end);

  // Each pair contains one line feed, so equal counts mean that no line feed stands without a
  // carriage return before it.
  size_t lineFeeds = 0, pairs = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') ++lineFeeds;
    if (text.compare(i, 2, "\r\n") == 0) ++pairs;
  }
  EXPECT_EQ(lineFeeds, pairs);
  // The search starts after the three bytes of the mark, at the line ending that precedes the
  // first group.
  EXPECT_EQ(text.find("\r\n\r\n", 3), std::string::npos) << "no blank lines between groups";

  // Groups in table order, each with its empty comment.
  const char* groups[] = {"General", "Window",     "Interface", "Input",    "Output", "Transform",
                          "Adjustment", "Frame",  "Watermark", "Advanced", "File"};
  size_t at = 0;
  // Each search starts where the previous header was found, so a group that comes too early in the
  // file is not found and the test stops there.
  for (const char* g : groups) {
    at = text.find(std::string("[") + g + "]\r\n", at);
    ASSERT_NE(at, std::string::npos) << g;
  }
  // The loop above would accept additional groups between the expected ones; the count rules them
  // out.
  EXPECT_EQ(ParsePreferencesText(text).groups.size(), 11u);
}

TEST_F(SettingsFileTest, WindowKeysOnlyWhileSaveWindowPositionIsOn) {
  SetDefaultSettings(0);
  gSettings.saveWindowPosition = 0;
  gSettings.windowX = 40;
  gSettings.windowWidth = 800;
  gSettings.isMaximized = 1;
  SaveSettings();
  // The group header stays in the file even without its keys, directly followed by its empty
  // comment.
  EXPECT_NE(ReadConfig().find("\r\n[Window]\r\n; \r\n[Interface]\r\n"), std::string::npos);

  gSettings = AppSettings{};
  gSettings.settingsFilePath = Path("config.ini");
  LoadSettings();
  EXPECT_EQ(gSettings.saveWindowPosition, 0);
  // 100 is the value used when a file lacks the key, unlike the centred 705 that a first run gets.
  // The 40 set above must therefore not have been written.
  EXPECT_EQ(gSettings.windowX, 100);
  EXPECT_EQ(gSettings.windowY, 100);
  EXPECT_EQ(gSettings.windowWidth, 510);
  EXPECT_EQ(gSettings.windowHeight, 330);
  EXPECT_EQ(gSettings.isMaximized, 0);
}

TEST_F(SettingsFileTest, ReadingCases) {
  struct Case {
    const char* name;
    std::string bytes;
    bool (*check)(const AppSettings&);
  };
  const std::string bom = std::string(kMark) + "\r\n";
  // A key that is present wins over the default even when its value is empty or not a number: Save
  // Window Position then reads 0 although it defaults to 1. One-byte settings wrap, so 300 becomes
  // 300 - 256 = 44. Bytes without the mark are taken as Latin-1 here, so E9 turns into the two
  // UTF-8 bytes C3 A9.
  const Case cases[] = {
      {"names in other case, no blank before =", "[adjustment]\r\nimage gamma= 2.5\r\n",
       [](const S& s) { return s.imageGamma == 2.5f; }},
      {"latin1 without mark", "[Watermark]\r\nText = caf\xE9\r\n",
       [](const S& s) { return s.wmText == "caf\xC3\xA9"; }},
      {"utf8 with mark", bom + "[Watermark]\r\nText = caf\xC3\xA9\r\n",
       [](const S& s) { return s.wmText == "caf\xC3\xA9"; }},
      {"present but empty reads 0", "[General]\r\nSave Window Position =\r\n",
       [](const S& s) { return s.saveWindowPosition == 0; }},
      {"number up to the first non-digit", "[Output]\r\nJPG Quality = 80 percent\r\n",
       [](const S& s) { return s.jpgQuality == 80; }},
      {"non-numeric reads 0", "[Output]\r\nWEBP Quality = high\r\n",
       [](const S& s) { return s.webpQuality == 0; }},
      {"one-byte settings keep the low eight bits",
       "[Transform]\r\nDo Image Rotation = 257\r\nImage Rotation Type = 300\r\n",
       [](const S& s) { return s.doImageRotation == 1 && s.imageRotationType == 44; }},
      {"first group of a name", "[General]\r\nLanguage = de\r\n[General]\r\nLanguage = fr\r\n",
       [](const S& s) { return s.language == "de"; }},
      {"first key of a group", "[General]\r\nLanguage = de\r\nlanguage = fr\r\n",
       [](const S& s) { return s.language == "de"; }},
      {"key without equals is empty", "[General]\r\nLanguage\r\n",
       [](const S& s) { return s.language.empty(); }},
      {"semicolon inside a value", "[Advanced]\r\nFilename Mask = a;b.%ext%\r\n",
       [](const S& s) { return s.filenameMask == "a;b.%ext%"; }},
      {"gamma words in any case", "[Adjustment]\r\nImage Gamma = -INFINITY\r\n",
       [](const S& s) { return s.imageGamma == -INFINITY; }},
      {"gamma nan", "[Adjustment]\r\nImage Gamma = nan\r\n",
       [](const S& s) { return std::isnan(s.imageGamma); }},
      {"per-format keys are read whatever the list holds", "[Input]\r\nRAW Tone Mapping = 4\r\n",
       [](const S& s) { return s.rawToneMapping == 4; }},
      {"empty file: defaults on reading", "",
       [](const S& s) {
         // An empty file can be read, so it keeps version 0 and the position 100, whereas an
         // unreadable one gives version 19 and a centred window.
         return s.cfg == 0 && s.windowX == 100 && s.windowY == 100 && s.windowWidth == 510 &&
                s.jpgQuality == 95 && s.keepAspectRatio == 1 && s.language == "en" &&
                s.filenameMask == "%filename%.%ext%";
       }},
      {"colour of wrong length kept as text", "[Frame]\r\nSolid Left Color = red\r\n",
       [](const S& s) { return s.solidLeftColor == "red"; }},
  };
  // Neighbouring cases can expect the same value, as the two for the watermark text do, so a value
  // left over from one could hide a failure in the next.
  for (const Case& c : cases) {
    gSettings = AppSettings{};
    gSettings.settingsFilePath = Path("config.ini");
    Load(c.bytes);
    EXPECT_TRUE(c.check(gSettings)) << c.name;
  }
}

TEST_F(SettingsFileTest, OlderFilesAreMigrated) {
  struct Case {
    const char* name;
    std::string body;
    bool (*check)(const AppSettings&);
  };
  // Each step is checked at the last version it applies to and at the next one: 10 and 11 for the
  // mask, 13 and 14 for RAW Load As, 18 and 19 for the colour keys. RAW Load As 1 becomes 1 + 2 =
  // 3, while 0 is left out of the shift.
  const Case cases[] = {
      {"10: mask gains the extension", "CFG = 10\r\n[Advanced]\r\nFilename Mask = %filename%\r\n",
       [](const S& s) { return s.filenameMask == "%filename%.%ext%"; }},
      {"10: the token in capitals does not count",
       "CFG = 10\r\n[Advanced]\r\nFilename Mask = %FILENAME%.%EXT%\r\n",
       [](const S& s) { return s.filenameMask == "%FILENAME%.%EXT%.%ext%"; }},
      {"11: mask left alone", "CFG = 11\r\n[Advanced]\r\nFilename Mask = %filename%\r\n",
       [](const S& s) { return s.filenameMask == "%filename%"; }},
      {"13: RAW Load As moves up by two", "CFG = 13\r\n[Input]\r\nRAW Load As = 1\r\n",
       [](const S& s) { return s.rawLoadAs == 3; }},
      {"13: RAW Load As 0 stays", "CFG = 13\r\n[Input]\r\nRAW Load As = 0\r\n",
       [](const S& s) { return s.rawLoadAs == 0; }},
      {"14: RAW Load As kept", "CFG = 14\r\n[Input]\r\nRAW Load As = 1\r\n",
       [](const S& s) { return s.rawLoadAs == 1; }},
      {"18: older colour model keys replace the modes",
       "CFG = 18\r\n[Input]\r\nPSD Color Mode = 1\r\nPSD Color Model = 2\r\n"
       "[Output]\r\nTIFF Color Model = 1\r\n",
       [](const S& s) { return s.psdColorMode == 2 && s.tiffColorMode == 1; }},
      {"18: an older key of 0 leaves the mode",
       "CFG = 18\r\n[Input]\r\nPSD Color Mode = 1\r\nPSD Color Model = 0\r\n",
       [](const S& s) { return s.psdColorMode == 1; }},
      {"19: older keys ignored", "CFG = 19\r\n[Input]\r\nPSD Color Model = 2\r\n",
       [](const S& s) { return s.psdColorMode == 0; }},
      {"above 19: no migration",
       "CFG = 25\r\n[Input]\r\nRAW Load As = 1\r\nPSD Color Model = 2\r\n"
       "[Advanced]\r\nFilename Mask = x\r\n",
       [](const S& s) {
         // A version newer than the program's own is kept as read, and the mask x gains no
         // extension.
         return s.cfg == 25 && s.rawLoadAs == 1 && s.psdColorMode == 0 && s.filenameMask == "x";
       }},
      {"no version: every step, defaults unchanged", "Language = en\r\n",
       [](const S& s) {
         return s.cfg == 0 && s.filenameMask == "%filename%.%ext%" && s.rawLoadAs == 0 &&
                s.psdColorMode == 0;
       }},
  };
  for (const Case& c : cases) {
    gSettings = AppSettings{};
    gSettings.settingsFilePath = Path("config.ini");
    // The body starts inside the General group, which is where CFG belongs, and opens any further
    // groups itself.
    Load("[General]\r\n" + c.body);
    EXPECT_TRUE(c.check(gSettings)) << c.name;
  }

  // The next save writes the current version, so no step runs twice.
  Load("[General]\r\nCFG = 10\r\n[Output]\r\nTIFF Color Mode = 1\r\nTIFF Color Model = 2\r\n");
  EXPECT_EQ(gSettings.tiffColorMode, 2);
  // Differs from the migrated 2 on purpose: had the older key or the older version survived the
  // save, the next load would bring back 2.
  gSettings.tiffColorMode = 1;
  SaveSettings();
  EXPECT_NE(ReadConfig().find("\r\nCFG = 19\r\n"), std::string::npos);
  EXPECT_EQ(ReadConfig().find("Color Model"), std::string::npos);
  LoadSettings();
  EXPECT_EQ(gSettings.cfg, 19);
  EXPECT_EQ(gSettings.tiffColorMode, 1);
}

TEST_F(SettingsFileTest, UnreadableFileGivesTheDesktopDefaults) {
  // The missing file comes first because the second pass creates a folder at the same path, and
  // the checks after the loop still need that folder.
  for (bool asFolder : {false, true}) {
    gSettings = AppSettings{};
    gSettings.settingsFilePath = Path("config.ini");
    if (asFolder) fs::create_directory(gSettings.settingsFilePath);
    LoadSettings();
    EXPECT_EQ(gSettings.cfg, 19);
    EXPECT_EQ(gSettings.windowX, 705) << "centred on the display";
    EXPECT_EQ(gSettings.windowY, 375);
    EXPECT_EQ(gSettings.keepAspectRatio, 1);
    EXPECT_EQ(gSettings.settingsFilePath, Path("config.ini"));
  }
  // Saving over the folder fails quietly and leaves nothing behind.
  SaveSettings();
  EXPECT_TRUE(fs::is_directory(gSettings.settingsFilePath));
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"config.ini"});

  // Saving does not create missing parent folders; that is left to the functions that build the
  // settings path.
  gSettings.settingsFilePath = Path("missing/config.ini");
  SaveSettings();
  EXPECT_FALSE(fs::exists(Path("missing")));
}

// A save that cannot complete (here the file-size limit stands in for a full disk) must leave
// the previous settings file as it was.
TEST_F(SettingsFileTest, FailedSaveKeepsThePreviousFile) {
  SetDefaultSettings(0);
  gSettings.language = "kept";
  SaveSettings();
  const std::string before = ReadConfig();

  gSettings.language = "lost";
  // Exceeding the file-size limit raises this signal, which would end the whole test program. When
  // it is ignored, the write fails with an error that SaveSettings can handle.
  signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit tiny = old;
  // 64 bytes are fewer than the file's first group alone takes, so the save breaks off partway.
  // Only the soft limit is lowered, which lets the process raise it again.
  tiny.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
  SaveSettings();
  // Restored before any check, since the limit applies to every file the process writes.
  setrlimit(RLIMIT_FSIZE, &old);

  EXPECT_EQ(ReadConfig(), before);
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"config.ini"});
  LoadSettings();
  EXPECT_EQ(gSettings.language, "kept");

  // One more save shows that the failed attempt does not block later ones.
  gSettings.language = "replaced";
  SaveSettings();
  LoadSettings();
  EXPECT_EQ(gSettings.language, "replaced");
}

TEST_F(SettingsFileTest, SettingsFolderIsCreatedLevelByLevel) {
  const std::string xdg = (root_ / "xdg").string();
  EXPECT_EQ(GetSettingsFolder("Pellucimorph", "glintrove"), xdg + "/Pellucimorph/glintrove/");
  EXPECT_TRUE(fs::is_directory(xdg + "/Pellucimorph/glintrove"));
  EXPECT_EQ(BuildSettingsFilePath(), xdg + "/Pellucimorph/glintrove/config.ini");

  // A relative XDG_CONFIG_HOME is treated like an unset one: both lead to .config under HOME.
  setenv("XDG_CONFIG_HOME", "relative/xdg", 1);
  EXPECT_EQ(GetSettingsFolder("M", "p"), (root_ / "home").string() + "/.config/M/p/");
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(BuildSettingsFilePath(),
            (root_ / "home").string() + "/.config/Pellucimorph/glintrove/config.ini");
  EXPECT_TRUE(fs::is_directory(root_ / "home/.config/Pellucimorph/glintrove"));

  // The file itself appears only with the first save.
  gSettings.settingsFilePath = BuildSettingsFilePath();
  // Building the path creates the folders but not the file, so a first run can still be told apart
  // by the missing file.
  EXPECT_FALSE(fs::exists(gSettings.settingsFilePath));
  SetDefaultSettings(0);
  SaveSettings();
  EXPECT_TRUE(fs::is_regular_file(gSettings.settingsFilePath));
}

}  // namespace
