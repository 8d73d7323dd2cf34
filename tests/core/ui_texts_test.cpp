/*
 * Checks the interface text table from three sides: lookups by group and key, the sorted index
 * built over the stored rows, and the filling of numbered placeholders. The fixture calls
 * LoadUiTexts before its tests, which then read the shared table either through GetUiText or
 * directly as UiTextTable. Expected values come partly from literals and partly from a walk over
 * kStoredUiTexts, so a row that the index loses shows up as a failed lookup. FillMessageArgs works
 * on its arguments alone, and its cases therefore run outside the fixture.
 */
#include "core/ui_texts.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "resources/ui_text_table.h"

namespace {

class UiTextsTest : public ::testing::Test {
 protected:
  void SetUp() override { LoadUiTexts(); }
};

struct LookupCase {
  const char* group;
  const char* key;
  const char* expected;
};

TEST_F(UiTextsTest, LookupTable) {
  const LookupCase cases[] = {
      {"Msg", "Ask break conversion", "Do you want to break the conversion?"},
      {"msg", "ASK BREAK CONVERSION", "Do you want to break the conversion?"},
      {"mSg", "ask Break conversion", "Do you want to break the conversion?"},
      {"Menu", "File", "File"},
      {"Menu", "Select Input File", "Add Input File..."},
      {"Menu", "Select Input Files", "Add Input Files..."},  // a key that extends another
      {"Menu", "About", "About..."},
      {"General", "Converting", "Converting..."},
      {"Msg", "Invalid output folder",
       "The following output folder is invalid or doesn't exist:\r\n%s1%\r\n\r\nPlease, correct "
       "the output path and try again!"},
      {"Msg", "Empty extensions", "Please, fill all required fields and try again!"},
      {"Dialog", "Time Remaining", "Time Remaining: %s1%"},
      {"Preferences", "Title", "Preferences..."},
      {"Preferences", "None", "None"},
      {"Preferences", "Medium", "Medium"},  // stored twice
      {"Preferences", "Keep Subfolders", "Keep Subfolders:"},
      {"Preferences", "FS", "Floyd and Steinberg error diffusion"},
      {"Preferences", "X-Offset", "X-Offset:"},
      {"About", "Title", "About..."},
      {"Custom-Converter", "Title", "Find a File Converter"},
      {"custom-converter", "search", "Search"},
      {"Uninstall", "Next", "Next"},
      // Misses: unknown key, unknown group, empty key and group, key of another group.
      {"Msg", "Ask break nothing", kNoStringError},
      {"Msg", "Zzz", kNoStringError},
      {"Msg", "A", kNoStringError},
      {"Nogroup", "File", kNoStringError},
      {"Msg", "", kNoStringError},
      {"", "File", kNoStringError},
      {"", "", kNoStringError},
      {"About", "File", kNoStringError},
      {"Menu", "Select Input", kNoStringError},
      {"Menu", "\xC3\x89", kNoStringError},  // non-ASCII first character
      {"Menu", "File", "File"},  // after misses the cache still finds the group
  };
  // Group and key match whatever their ASCII case, but as whole strings: "Select Input" misses
  // although longer keys begin with it. A miss returns kNoStringError, not an empty string.
  for (const LookupCase& c : cases) {
    EXPECT_EQ(GetUiText(c.group, c.key), c.expected) << c.group << " / " << c.key;
  }
}

TEST_F(UiTextsTest, EveryStoredTextIsFound) {
  std::string group;
  std::map<std::string, int> groupSizes;
  std::set<std::string> seen;
  for (size_t i = 0; i < kStoredUiTextCount; ++i) {
    std::string key = kStoredUiTexts[i].key;
    if (key == "_END_") break;
    // A marker row carries the group's name in its text field, and the name holds for the rows
    // that follow until the next marker.
    if (key == "_GROUP_") {
      group = kStoredUiTexts[i].text;
      continue;
    }
    ++groupSizes[group];
    // A key stored twice is looked up twice and gets the same answer, so its two rows must carry
    // the same text.
    EXPECT_EQ(GetUiText(group, key), kStoredUiTexts[i].text) << group << " / " << key;
  }
  // Duplicates count as rows here. The sizes add up to 302.
  const std::map<std::string, int> expected = {
      {"Menu", 24},        {"General", 7}, {"Msg", 32},           {"Dialog", 17},
      {"Preferences", 212}, {"About", 3},  {"Custom-Converter", 4}, {"Uninstall", 3}};
  EXPECT_EQ(groupSizes, expected);
}

TEST_F(UiTextsTest, StructureIsSortedWithStartIndexes) {
  const UiTextTableType& t = UiTextTable;
  // Eight named groups plus the empty one in slot 0. Keys are numbered from 1 as well, so Menu
  // with its 24 rows takes 1 to 24 and the next group starts at 25.
  ASSERT_EQ(t.groups.size(), 9u);
  EXPECT_EQ(t.groups[0].name, "");
  EXPECT_EQ(t.groups[1].name, "MENU");
  EXPECT_EQ(t.groups[7].name, "CUSTOM-CONVERTER");
  EXPECT_EQ(t.groups[1].first, 1);
  EXPECT_EQ(t.groups[1].last, 24);
  EXPECT_EQ(t.groups[2].first, 25);
  EXPECT_EQ(t.groups[8].last, static_cast<int32_t>(t.keys.size()) - 1);
  for (size_t g = 1; g < t.groups.size(); ++g) {
    const UiTextGroup& grp = t.groups[g];
    for (int32_t k = grp.first; k < grp.last; ++k) EXPECT_LE(t.keys[k], t.keys[k + 1]);
    for (int c = 0; c < 256; ++c) {
      int32_t i = grp.startIndex[c];
      // Key 0 belongs to no named group, which lets 0 mean that no key of this group starts with
      // that character.
      if (i == 0) continue;
      EXPECT_EQ(static_cast<unsigned char>(t.keys[i][0]), c);
      // The index must point at the first key with that character, so the key before it has to
      // start differently. At the group's first key the neighbour belongs to another group and
      // says nothing.
      if (i > grp.first) {
        EXPECT_NE(static_cast<unsigned char>(t.keys[i - 1][0]), c);
      }
    }
  }
}

TEST_F(UiTextsTest, ReloadGivesTheSameTable) {
  std::string before = GetUiText("Dialog", "OK");
  LoadUiTexts();
  EXPECT_EQ(GetUiText("Dialog", "OK"), before);
  // The 302 stored rows plus the unused slot 0. A reload that appended instead of replacing would
  // roughly double this.
  EXPECT_EQ(UiTextTable.keys.size(), 303u);
}

struct FillCase {
  const char* templ;
  const char* s1;
  const char* s2;
  const char* s3;
  const char* s4;
  const char* expected;
};

TEST(FillMessageArgsTest, Cases) {
  const FillCase cases[] = {
      {"Files converted: %s1% of %s2%", "3", "5", "", "", "Files converted: 3 of 5"},
      {"Files converted: %s1% of %s2%", "3", "", "", "", "Files converted: 3 of %s2%"},
      {"Files converted: %S1% of %s2%", "3", "5", "", "", "Files converted: 3 of 5"},
      {"", "a", "b", "c", "d", ""},
      {"(%s1%/%s2%)", "", "", "", "", "(%s1%/%s2%)"},
      {"%s1%%s1%-%s4%", "x", "", "", "y", "xx-y"},
      // An argument that brings in a later placeholder is completed by the later step ...
      {"%s1%", "%s2%", "two", "", "", "two"},
      // ... while one that brings in an earlier placeholder keeps it.
      {"%s2%", "one", "%s1%", "", "", "%s1%"},
      {"%s1%", "%s1%", "", "", "", "%s1%"},
      {"%s3% %s4%", "", "", "\xC3\xA9", "\xE2\x82\xAC", "\xC3\xA9 \xE2\x82\xAC"},
  };
  // Arguments go in from s1 to s4, each replacing its placeholder wherever it occurs. An empty
  // argument leaves its placeholder standing, and text just inserted is not searched again for the
  // same placeholder.
  for (const FillCase& c : cases) {
    EXPECT_EQ(FillMessageArgs(c.templ, c.s1, c.s2, c.s3, c.s4), c.expected) << c.templ;
  }
}

}  // namespace
