#include "core/app_settings.h"
#include "core/format_lists.h"
#include "platform/display.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace {

TEST(AppSettingsTest, TableKeysAreUniquePerGroup) {
  std::set<std::string> seen;
  for (const SettingDef& def : PersistedSettings()) {
    EXPECT_TRUE(seen.insert(std::string(def.group) + "/" + def.key).second) << def.key;
  }
  // The lookup ignores case in both group and key, and an unknown key gives null.
  EXPECT_NE(FindSetting("output", "jpg quality"), nullptr);
  EXPECT_EQ(FindSetting("Output", "No Such Key"), nullptr);
}

TEST(AppSettingsTest, DefaultsForCommandLineDifferOnlyInKeepAspectRatio) {
  BuildExtensionLists();
  SetDefaultSettings(1);
  // Copied now, because the next call overwrites the same global.
  AppSettings cli = gSettings;
  SetDefaultSettings(0);
  EXPECT_EQ(cli.keepAspectRatio, 0);
  EXPECT_EQ(gSettings.keepAspectRatio, 1);
  for (const SettingDef& def : PersistedSettings()) {
    if (std::string(def.key) == "Keep Aspect Ratio" || def.kind == SettingKind::Date) continue;
    if (auto p = std::get_if<std::string AppSettings::*>(&def.member)) {
      EXPECT_EQ(cli.*(*p), gSettings.*(*p)) << def.key;
    } else {
      EXPECT_EQ(GetSettingInt(cli, def), GetSettingInt(gSettings, def)) << def.key;
    }
  }
  EXPECT_EQ(gSettings.cfg, 19);
  EXPECT_EQ(gSettings.jpgQuality, 95);
  EXPECT_EQ(gSettings.outputFormat, "bmp");
  EXPECT_EQ(gSettings.inputFormat, "ico");
  EXPECT_FLOAT_EQ(gSettings.imageGamma, 1.0f);
  EXPECT_EQ(gSettings.filenameMask, "%filename%.%ext%");
}

struct DisplayCase {
  int width, height, x, y;
};

TEST(AppSettingsTest, WindowCentresOnTheDisplayOrFallsBack) {
  // Static, so that the lambda below can use them without a capture.
  static int w, h;
  // (1920 - 510) / 2 = 705 and (1080 - 330) / 2 = 375. A display smaller than the window gives the
  // fallback 100, as does an equal width; one spare pixel, 331 - 330, halves to a centred 0.
  for (DisplayCase c : {DisplayCase{1920, 1080, 705, 375}, DisplayCase{500, 300, 100, 100},
                        DisplayCase{510, 331, 100, 0}}) {
    w = c.width;
    h = c.height;
    SetDisplaySizeSource([](int& ow, int& oh) {
      ow = w;
      oh = h;
      return true;
    });
    EXPECT_EQ(CenterWindowX(510, 100), c.x);
    EXPECT_EQ(CenterWindowY(330, 100), c.y);
  }
  SetDisplaySizeSource(nullptr);
  EXPECT_EQ(CenterWindowX(510, 100), 100);
  EXPECT_EQ(CenterWindowY(330, 7), 7);
}

TEST(AppSettingsTest, OneByteSettingsKeepTheLowEightBits) {
  const SettingDef* def = FindSetting("Advanced", "Out Folders Number");
  ASSERT_NE(def, nullptr);
  // 0x105 is 261, and its low byte is 5.
  SetSettingInt(gSettings, *def, 0x105);
  EXPECT_EQ(gSettings.outFoldersNumber, 5);
  int32_t* bpp = OutputBppSetting(gSettings, "TIFF");
  ASSERT_NE(bpp, nullptr);
  EXPECT_EQ(bpp, &gSettings.tiffBpp);
}

TEST(AppSettingsTest, RangesAreWrittenInTheirDecimalPlaces) {
  const struct {
    SettingRange range;
    const char* text;
  } cases[] = {
      {{1, 999, 2}, "0.01..9.99"},
      {{-100, 100, 0}, "-100..100"},
      {{-5, 250, 1}, "-0.5..25.0"},
      {{-150, -1, 2}, "-1.50..-0.01"},
  };
  for (const auto& c : cases) EXPECT_EQ(RangeText(c.range), c.text);
}

TEST(AppSettingsTest, RangeChecksUseTheWidthOfTheMember) {
  AppSettings s;
  const SettingDef& gamma = *FindSetting("Adjustment", "Image Gamma");
  const SettingDef& folders = *FindSetting("Advanced", "Out Folders Number");
  const SettingDef& width = *FindSetting("Transform", "Image Width");
  const struct {
    const SettingDef& def;
    float value;
    bool within;
  } cases[] = {
      {gamma, 0.01f, true},      {gamma, 9.99f, true},  {gamma, 0.0099f, false},
      {gamma, 9.9901f, false},   {gamma, NAN, false},   {gamma, INFINITY, false},
      {folders, 1, true},        {folders, 50, true},   {folders, 0, false},
      {folders, 51, false},      {width, -1e9f, true},  {width, 0, true},
  };
  for (const auto& c : cases) {
    if (c.def.kind == SettingKind::Float) SetSettingDecimal(s, c.def.member, c.value);
    else SetSettingInt(s, c.def, static_cast<int64_t>(c.value));
    EXPECT_EQ(InSettingRange(s, c.def), c.within) << c.def.key << " " << c.value;
  }
  EXPECT_EQ(FindSettingOf(&AppSettings::wmImageRotation)->group, std::string("Watermark"));
  EXPECT_EQ(FindSettingOf(&AppSettings::imageRotation)->group, std::string("Transform"));
}

}  // namespace
