/*
 * Checks the preferences reader and writer against literal bytes held in the tests. Text is parsed
 * into groups that hold keys in file order, a group is looked up by name and then a key within it,
 * and the value stays text until a separate number or decimal reader converts it. The writer tests
 * append to one string in call order and compare the exact bytes, then parse them again. The last
 * test covers paths that cannot be read.
 */
#include "core/preferences_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// The value of group/key, or "<missing>".
std::string Lookup(const std::string& bytes, const char* group, const char* key) {
  // FindPreferencesGroup returns a pointer into this local, so the value is copied into the
  // returned string before file is destroyed.
  const PreferencesFile file = ParsePreferencesText(bytes);
  const PreferencesGroup* g = FindPreferencesGroup(file, group);
  if (!g) return "<missing>";
  const std::string* value = FindPreferencesValue(*g, key);
  return value ? *value : "<missing>";
}

struct ReadCase {
  const char* name;
  // Built from a literal up to its first zero byte, so no row can carry an embedded NUL.
  std::string bytes;
  const char* group;
  const char* key;
  const char* expected;
};

TEST(PreferencesFileTest, ReadingRules) {
  // Without the leading EF BB BF mark each byte is one Latin-1 character: E9 becomes C3 A9, and
  // the pair C3 A9 becomes four bytes, C3 83 C2 A9.
  const ReadCase cases[] = {
      {"utf8 with mark", "\xEF\xBB\xBF\r\n[G]\r\nk = caf\xC3\xA9\r\n", "G", "k", "caf\xC3\xA9"},
      {"latin1 without mark", "[G]\r\nk = caf\xE9\r\n", "G", "k", "caf\xC3\xA9"},
      {"utf8 without mark arrives as two characters", "[G]\r\nk=\xC3\xA9", "G", "k",
       "\xC3\x83\xC2\xA9"},
      {"names ignore ascii case", "[adjustment]\nimage gamma= 2.5\n", "Adjustment", "Image Gamma",
       "2.5"},
      {"non-ascii names match exactly", "[Gr\xE9]\nk=1\n", "GR\xC3\x89", "k", "<missing>"},
      {"lf and cr alone end lines", "[G]\ra=1\rk=2\n\n\nb=3", "G", "k", "2"},
      {"value trimmed of blanks and tabs", "[G]\n \t k \t=\t  v w \t\r\n", "G", "k", "v w"},
      {"value may hold equals and semicolon", "[G]\nk = a=b ; c\n", "G", "k", "a=b ; c"},
      {"comment lines ignored", "[G]\n; k = 1\n  ;k=2\nk=3\n", "G", "k", "3"},
      {"key without equals has empty value", "[G]\nLanguage\n", "G", "language", ""},
      {"first key wins", "[G]\nk=1\nK=2\n", "G", "k", "1"},
      {"first group wins", "[G]\nx=1\n[g]\nk=2\n", "G", "k", "<missing>"},
      {"keys above first group belong to none", "k=1\n[G]\n", "G", "k", "<missing>"},
      {"text after bracket ignored", "[G] trailing\nk=1\n", "G", "k", "1"},
      {"group without closing bracket", "[G\nk=1\n", "G", "k", "1"},
      {"group name keeps its blanks", "[ G ]\nk=1\n", "G", "k", "<missing>"},
      {"group name keeps its blanks, matched", "[ G ]\nk=1\n", " g ", "k", "1"},
      {"empty value", "[G]\nk =\n", "G", "k", ""},
  };
  for (const ReadCase& c : cases) {
    EXPECT_EQ(Lookup(c.bytes, c.group, c.key), c.expected) << c.name;
  }
}

TEST(PreferencesFileTest, GroupsAndRepeatedKeysKeptInFileOrder) {
  const PreferencesFile file = ParsePreferencesText("[CLI]\na=1\na=2\n[Other]\n[cli]\na=3\n");
  ASSERT_EQ(file.groups.size(), 3u);
  const PreferencesGroup* cli = FindPreferencesGroup(file, "CLI");
  // Comparing addresses shows that the first of the two groups matching "CLI" is returned; the
  // later [cli] is kept apart and its a=3 is not merged in.
  ASSERT_EQ(cli, &file.groups[0]);
  ASSERT_EQ(cli->keys.size(), 2u);
  EXPECT_EQ(cli->keys[1].value, "2");
}

// Reading stops at the first character that does not fit, and large values keep their low 32 bits:
// 4294967297 is 2^32 + 1 and gives 1, while 2^31 becomes INT32_MIN.
TEST(PreferencesFileTest, Numbers) {
  const struct {
    const char* text;
    int32_t value;
  } cases[] = {
      {"80", 80},          {"80 percent", 80}, {"-40", -40},  {"+7", 7},
      {"", 0},             {"abc", 0},         {"-", 0},      {"12abc", 12},
      {"4294967297", 1},   {"2147483648", INT32_MIN},         {"$5F", 0},
      {"1.9", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadPreferencesNumber(c.text), c.value) << c.text;
}

// Exponents are not read, so "1e999" stops at the e and gives 1; a comma ends the number too.
TEST(PreferencesFileTest, DecimalsReadAndWrite) {
  const struct {
    const char* text;
    float value;
  } cases[] = {
      {"2.5", 2.5f}, {"1.000000", 1.0f}, {"-0.25", -0.25f}, {"3", 3.0f},       {".5", 0.5f},
      {"7.", 7.0f},  {"1,5", 1.0f},      {"x", 0.0f},       {"", 0.0f},        {"2.5abc", 2.5f},
      {"+infinity", INFINITY},           {"-INFINITY", -INFINITY},             {"1e999", 1.0f},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadPreferencesDecimal(c.text), c.value) << c.text;
  // NaN compares unequal even to itself, so it cannot be a row in the table above.
  EXPECT_TRUE(std::isnan(ReadPreferencesDecimal("nan")));
  // This value exceeds the float range but fits a double; the next one, near 1e400, exceeds both.
  EXPECT_EQ(ReadPreferencesDecimal("99999999999999999999999999999999999999999.0"), INFINITY);
  EXPECT_EQ(ReadPreferencesDecimal("1" + std::string(400, '0') + ".5"), INFINITY);
  EXPECT_EQ(ReadPreferencesDecimal("0." + std::string(400, '0') + "1"), 0.0f);
  // Negative zero equals 0.0f, so this passes whichever sign the result has.
  EXPECT_EQ(ReadPreferencesDecimal("-0." + std::string(400, '0') + "1"), 0.0f);

  EXPECT_EQ(FormatPreferencesDecimal(1.0f), "1.000000");
  EXPECT_EQ(FormatPreferencesDecimal(-2.5f), "-2.500000");
  EXPECT_EQ(FormatPreferencesDecimal(INFINITY), "+Infinity");
  EXPECT_EQ(FormatPreferencesDecimal(-INFINITY), "-Infinity");
  EXPECT_EQ(FormatPreferencesDecimal(NAN), "NaN");
  // Six decimals do not keep every float exactly, hence the tolerant comparison. 1e30f must be
  // written out in digits, since the reader would stop at an exponent.
  for (float v : {0.1f, 2.35f, -3.75f, 1e30f}) {
    EXPECT_FLOAT_EQ(ReadPreferencesDecimal(FormatPreferencesDecimal(v)), v);
  }
}

TEST(PreferencesFileTest, WrittenTextIsExactAndReadsBack) {
  std::string text = BeginPreferencesText();
  AddPreferencesGroup(text, "General");
  AddPreferencesKey(text, "CFG", "19");
  AddPreferencesKey(text, "Folders", "/a/\t/b c/");
  AddPreferencesComment(text, "");
  AddPreferencesGroup(text, "Empty");
  AddPreferencesComment(text, "note");
  EXPECT_EQ(text,
            "\xEF\xBB\xBF\r\n[General]\r\nCFG = 19\r\nFolders = /a/\t/b c/\r\n; \r\n"
            "[Empty]\r\n; note\r\n");
  // The tab inside the value survives because only the ends are trimmed.
  EXPECT_EQ(Lookup(text, "general", "folders"), "/a/\t/b c/");
}

TEST(PreferencesFileTest, UnreadablePathsFail) {
  PreferencesFile file;
  EXPECT_FALSE(ReadPreferencesFile("", &file));
  EXPECT_FALSE(ReadPreferencesFile("/nonexistent/glintrove/config.ini", &file));
  // A directory exists as a path but still has to fail as a preferences file.
  EXPECT_FALSE(ReadPreferencesFile("/", &file));
}

}  // namespace
