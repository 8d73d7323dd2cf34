/*
 * Pins down the text helpers byte by byte, mostly with tables of inputs and expected results. The
 * strings are UTF-8, and the tables include malformed bytes, which must come through case mapping
 * unchanged. The last test checks that case mapping works without touching the locale of the
 * process.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace {

TEST(TextTest, CaseMappingByCodePoint) {
  struct Case {
    const char* in;
    const char* upper;
    const char* lower;
    const char* title;
  };
  // Literals such as "\x9F" "e" are split because a hex escape would otherwise swallow the
  // following e as another digit.
  const Case cases[] = {
      {"", "", "", ""},
      {"myICON", "MYICON", "myicon", "Myicon"},
      {"x", "X", "x", "X"},
      {"\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9", "\xC3\x89t\xC3\xA9"},  // été
      {"\xD0\xB8\xD0\x9A\xD0\xBE", "\xD0\x98\xD0\x9A\xD0\x9E", "\xD0\xB8\xD0\xBA\xD0\xBE",
       "\xD0\x98\xD0\xBA\xD0\xBE"},                          // иКо (Cyrillic)
      {"stra\xC3\x9F" "e", "STRA\xC3\x9F" "E", "stra\xC3\x9F" "e", "Stra\xC3\x9F" "e"},  // ß stays
      {"a1-_.Z", "A1-_.Z", "a1-_.z", "A1-_.z"},
      {"\xF0\x9F\x98\x80z", "\xF0\x9F\x98\x80Z", "\xF0\x9F\x98\x80z", "\xF0\x9F\x98\x80z"},
      // Stray bytes pass through untouched.
      {"a\xFF" "b\xC3", "A\xFF" "B\xC3", "a\xFF" "b\xC3", "A\xFF" "b\xC3"},
      {"\xC0\x81q", "\xC0\x81Q", "\xC0\x81q", "\xC0\x81q"},  // overlong form
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToUpperText(c.in), c.upper) << c.in;
    EXPECT_EQ(ToLowerText(c.in), c.lower) << c.in;
    EXPECT_EQ(ToTitleText(c.in), c.title) << c.in;
  }
}

// Only the space counts as a blank here: tabs and line ends survive, so " x\r\n" loses just its
// first character.
TEST(TextTest, TrimBlanksOnlyTouchesBlanks) {
  const std::pair<const char*, const char*> cases[] = {
      {"  a b  ", "a b"}, {"", ""}, {"   ", ""}, {"\ta\t", "\ta\t"}, {" x\r\n", "x\r\n"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(TrimBlanks(in), out) << in;
  EXPECT_EQ(TrimChars("\r\n x \t", " \t\r\n"), "x");
}

// There is one field more than there are separators: four commas give five fields, and an empty
// text gives one empty field.
TEST(TextTest, SplitTrimmedFieldsKeepsEmptyFields) {
  using Fields = std::vector<std::string>;
  EXPECT_EQ(SplitTrimmedFields("", ','), Fields{""});
  EXPECT_EQ(SplitTrimmedFields(" Sans ", ','), Fields{"Sans"});
  EXPECT_EQ(SplitTrimmedFields("Sans, Serif ,,Mono,", ','), (Fields{"Sans", "Serif", "", "Mono", ""}));
}

TEST(TextTest, HexDigitsBothWays) {
  EXPECT_EQ(HexDigitValue('0'), 0);
  EXPECT_EQ(HexDigitValue('9'), 9);
  EXPECT_EQ(HexDigitValue('a'), 10);
  EXPECT_EQ(HexDigitValue('F'), 15);
  // Mostly the direct neighbours of the valid ranges, such as '/' and ':' around the digits, to
  // catch off-by-one bounds.
  for (char32_t c : {U'g', U'G', U'/', U':', U'@', U'`', U'\xE9', static_cast<char32_t>(-1)}) {
    EXPECT_EQ(HexDigitValue(c), -1) << static_cast<uint32_t>(c);
  }
  std::string out;
  for (uint8_t byte : {0x00, 0x0A, 0xF0, 0xFF}) AppendHexByte(out, byte);
  EXPECT_EQ(out, "000AF0FF");
}

TEST(TextTest, FindAndReplaceIgnoringAsciiCase) {
  EXPECT_EQ(FindIgnoreCaseAscii("abcABC", "CA"), 2u);
  EXPECT_EQ(FindIgnoreCaseAscii("abcABC", "abc", 1), 3u);
  // Unlike std::string::find, an empty needle is never found.
  EXPECT_EQ(FindIgnoreCaseAscii("abc", ""), std::string::npos);
  EXPECT_EQ(FindIgnoreCaseAscii("ab", "abc"), std::string::npos);
  EXPECT_EQ(ReplaceAllIgnoreCaseAscii("%N%-%n%-%x%", "%n%", "7"), "7-7-%x%");
  EXPECT_EQ(ReplaceAllIgnoreCaseAscii("aaa", "a", "aa"), "aaaaaa");  // no rescanning
  EXPECT_EQ(ReplaceAllIgnoreCaseAscii("abc", "", "x"), "abc");
}

TEST(TextTest, Utf8RoundTrip) {
  const char32_t points[] = {0x41, 0xE9, 0x20AC, 0x1F600, 0x10FFFF};
  std::string s;
  for (char32_t cp : points) AppendUtf8(s, cp);
  size_t pos = 0;
  for (char32_t cp : points) EXPECT_EQ(DecodeUtf8At(s, pos), cp);
  EXPECT_EQ(pos, s.size());
  // An encoded surrogate is invalid UTF-8: the decoder returns its first byte as the value and
  // moves on by one byte.
  std::string surrogate = "\xED\xA0\x80";
  pos = 0;
  EXPECT_EQ(DecodeUtf8At(surrogate, pos), 0xEDu);
  EXPECT_EQ(pos, 1u);
}

TEST(TextTest, ProcessLocaleIsLeftAlone) {
  ToUpperText("\xC3\xA9");
  // A null locale only queries the setting; "C" is what a program starts with.
  EXPECT_STREQ(setlocale(LC_ALL, nullptr), "C");
}

}  // namespace
