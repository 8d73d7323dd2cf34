/*
 * Checks how option text becomes a setting: a row is found by its command-line name or profile
 * key, its value is read as a number, decimal or word, and ApplyOptionValue stores it and may turn
 * on a related switch. Lookups return pointers into the one table, so the tests compare addresses.
 * The number readers are also tested alone, since malformed input gives a partial value or 0
 * instead of an error.
 */
#include "cli/option_table.h"

#include "core/app_settings.h"
#include "core/format_lists.h"
#include "platform/text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace {

TEST(OptionTableTest, NamesAreUniqueUpperCaseAndFindable) {
  std::set<std::string> names;
  for (const OptionRow& row : OptionTable()) {
    const std::string name = row.longName;
    EXPECT_EQ(name.rfind("--", 0), 0u) << name;
    for (char c : name) EXPECT_FALSE(c >= 'a' && c <= 'z') << name;
    EXPECT_TRUE(names.insert(name).second) << name;
    // The address is compared, so two rows sharing a name would show up here, as would a lookup
    // that returned a copy.
    EXPECT_EQ(FindCommandLineOption(name), &row);
    if (row.shortName) {
      EXPECT_EQ(FindCommandLineOption(row.shortName), &row);
    }
  }
  EXPECT_EQ(FindCommandLineOption("--jpg-quality"), nullptr);  // callers upper-case first
  EXPECT_EQ(FindCommandLineOption(""), nullptr);
  // Modes are not options.
  for (const char* mode : {"--HELP", "-H", "-?", "--VERSION", "-V", "-U", "-T"}) {
    EXPECT_EQ(FindCommandLineOption(mode), nullptr) << mode;
  }
  // One depth option per output extension.
  BuildExtensionLists();
  // Follows both routes to a depth field: the option writes 24 through its row, and
  // OutputBppSetting must point at that same field for the extension. Fresh settings for each
  // extension keep an earlier write from hiding a wrong target.
  for (const std::string& ext : OutputExtensionList) {
    const OptionRow* row = FindCommandLineOption("--" + ToUpperAscii(ext) + "-BPP");
    ASSERT_NE(row, nullptr) << ext;
    AppSettings s;
    ApplyOptionValue(*row, "24", s);
    EXPECT_EQ(*OutputBppSetting(s, ext), 24) << ext;
  }
}

TEST(OptionTableTest, ProfileKeys) {
  EXPECT_EQ(FindProfileOption("--jpg-quality"), FindCommandLineOption("--JPG-QUALITY"));
  // One row carries two names: the profile knows the frame opacity by a WM key, and the FR name
  // from the command line is refused there, as the next loop checks.
  EXPECT_EQ(FindProfileOption("--WM-SOLID-OPACITY"), FindCommandLineOption("--FR-SOLID-OPACITY"));
  for (const char* key : {"--FR-SOLID-OPACITY", "--INPUT", "--OUTPUT", "--CONVERSION", "--PROFILE",
                          "--DEBUG", "--QUIET", "--PAUSE", "--VERSION", "--HELP", "-I", "-D"}) {
    EXPECT_EQ(FindProfileOption(key), nullptr) << key;
  }
  EXPECT_TRUE(FindProfileOption("--FILENAME-MASK")->profileUnquote);
  EXPECT_FALSE(FindProfileOption("--WM-TEXT")->profileUnquote);
}

TEST(OptionTableTest, UsageListsTheDocumentedOptions) {
  std::set<std::string> listed;
  for (const OptionRow& row : OptionTable()) {
    if (row.inUsage) listed.insert(row.longName);
  }
  const std::set<std::string> expected = {
      "--INPUT",   "--OUTPUT",          "--CONVERSION",    "--PROFILE",    "--DEBUG",
      "--QUIET",   "--PAUSE",           "--WIDTH",         "--HEIGHT",     "--FILENAME-MASK",
      "--INVERT",  "--FLIP-HORIZONTAL", "--FLIP-VERTICAL", "--BRIGHTNESS", "--CONTRAST",
      "--GAMMA",   "--GREYSCALE"};
  // Comparing whole sets catches an option missing from the usage text as well as one listed there
  // unexpectedly.
  EXPECT_EQ(listed, expected);
}

struct NumberCase {
  const char* text;
  int32_t value;
};

TEST(OptionTableTest, ReadOptionNumber) {
  // "$" starts a hexadecimal number and "%" a binary one, after an optional sign, and reading
  // stops at the first character that is no digit of that base. So "%102" reads "10" and gives 2,
  // and "95%" gives 95. Values past 32 bits wrap: 4294967391 is 2^32 + 95 and gives 95.
  const NumberCase cases[] = {
      {"95", 95},         {"95%", 95},        {"abc", 0},          {"", 0},
      {"$5F", 95},        {"$5f", 95},        {"%101", 5},         {"%102", 2},
      {" \t 42", 42},     {"+7", 7},          {"-40", -40},        {"-$10", -16},
      {"1,5", 1},         {"12abc", 12},      {"$", 0},            {"- 5", 0},
      {"2147483647", 2147483647},             {"2147483648", INT32_MIN},
      {"4294967391", 95},  // the low 32 bits
      {"$FFFFFFFF", -1},  {"0x10", 0},
  };
  for (const NumberCase& c : cases) EXPECT_EQ(ReadOptionNumber(c.text), c.value) << c.text;
}

struct DecimalCase {
  const char* text;
  float value;
};

TEST(OptionTableTest, ReadOptionDecimal) {
  // The point is the only decimal mark, so "1,5" stops at 1. An exponent without digits is
  // dropped, as in "1e+", and hexadecimal floats are not read: "0x1p3" stops after the 0.
  const DecimalCase cases[] = {
      {"1.5", 1.5f},    {"1,5", 1.0f},   {"2.5", 2.5f},   {"9.99", 9.99f}, {"  0.5", 0.5f},
      {"-1.25", -1.25f}, {"+3", 3.0f},   {".5", 0.5f},    {"5.", 5.0f},    {"1e2", 100.0f},
      {"1E-2", 0.01f},  {"1e", 1.0f},    {"1e+", 1.0f},   {"abc", 0.0f},   {"", 0.0f},
      {".", 0.0f},      {"2.5x", 2.5f},  {"0x1p3", 0.0f},
  };
  for (const DecimalCase& c : cases) EXPECT_FLOAT_EQ(ReadOptionDecimal(c.text), c.value) << c.text;
  EXPECT_TRUE(std::isinf(ReadOptionDecimal("1e999")));
  EXPECT_EQ(ReadOptionDecimal("1e-999"), 0.0f);
}

TEST(OptionTableTest, ApplyKindsAndSwitches) {
  AppSettings s;
  // All calls write to the same settings, so switches set by earlier calls stay on and the order
  // of the checks matters. A failed ASSERT leaves only this lambda, not the test.
  auto apply = [&](const char* name, const char* value) {
    const OptionRow* row = FindCommandLineOption(name);
    ASSERT_NE(row, nullptr) << name;
    ApplyOptionValue(*row, value, s);
  };
  apply("--GAMMA", "1.5");
  EXPECT_FLOAT_EQ(s.imageGamma, 1.5f);
  EXPECT_EQ(s.doImageColorCorrection, 1);

  apply("--PNG-INTERLACED", "0");  // a flag is never switched back
  EXPECT_EQ(s.pngInterlaced, 1);
  s.keepSubfolders = 1;
  apply("--NO-SUBFOLDERS", "1");
  EXPECT_EQ(s.keepSubfolders, 0);

  apply("--FR-SOLID-LEFT-COLOR", "FF0000");
  // A colour alone does not switch the frame on; a width does. This has to be checked before the
  // next call sets doFrame for good.
  EXPECT_EQ(s.doFrame, 0);
  EXPECT_EQ(s.solidLeftColor, "FF0000");
  apply("--FR-SOLID-TOP", "5");
  EXPECT_EQ(s.doFrame, 1);
  EXPECT_EQ(s.solidTop, 5);

  apply("--WM-IMAGE", "logo.png");
  apply("--WM-TEXT", "Sale");
  // Each watermark option overwrites the type, 1 for text and 2 for image, so the last one applied
  // decides.
  EXPECT_EQ(s.doWatermark, 1);
  apply("--WM-IMAGE", "logo.png");
  EXPECT_EQ(s.doWatermark, 2);

  apply("--RESIZE-ALGORITHM", "ultra");
  // An unknown word is stored as 0 and not reported.
  EXPECT_EQ(s.imageResizeAlgorithm, 0);
  apply("--RESIZE-ALGORITHM", "  lanczos ");  // word values are trimmed before the lookup
  EXPECT_EQ(s.imageResizeAlgorithm, 5);

  apply("--WIDTH", "64");
  EXPECT_EQ(s.imageWidth, 64);
  EXPECT_EQ(s.doImageResize, 1);
  apply("--ROTATION", "90");
  EXPECT_EQ(s.doImageRotation, 1);
  apply("--DITHER", "BAYER8");
  EXPECT_EQ(s.imageDitherAlgorithm, 2);
  EXPECT_EQ(s.doImageDither, 1);
  apply("--THRESHOLD", "128");
  EXPECT_EQ(s.doImageThreshold, 1);
  apply("--FILENAME-MASK", "%Filename%_X.%ext%");
  EXPECT_EQ(s.filenameMask, "%Filename%_X.%ext%");
  apply("--BMP-COMPRESSION", "ZIP");  // another format's word: stored as its number
  EXPECT_EQ(s.bmpCompression, 1);

  // Rows of the run itself store nothing here.
  AppSettings before = s;
  apply("--INPUT", "x.ico");
  apply("--DEBUG", "");
  EXPECT_EQ(s.filenameMask, before.filenameMask);
}

}  // namespace
