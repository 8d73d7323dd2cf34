/*
 * Checks the conversions behind the preference fields: typed text to a number, a stored float to a
 * count of hundredths, and that count back to text. Most cases sit in tables that print the
 * failing input. The tests share no state, and the rule they pin down is that bad or oversized
 * input lands on a bound or a default instead of wrapping.
 */
#include "app/preferences_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(PreferencesValues, FieldNumbersSaturateAndKeepTheirSign) {
  struct Case {
    const char* text;
    int32_t value;
  } cases[] = {
      {"", 0},
      {"abc", 0},
      {"15", 15},
      {"150", 150},
      {"-5", -5},
      {"+7", 7},
      {"  42", 42},
      {"12ab3", 12},
      {"-", 0},
      {"2147483647", INT32_MAX},
      {"2147483648", INT32_MAX},
      {"4294967297", INT32_MAX},  // would wrap to 1
      {"99999999999999999999999999", INT32_MAX},
      {"-2147483648", INT32_MIN},
      {"-2147483649", INT32_MIN},
      {"-99999999999999999999999999", INT32_MIN},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadFieldNumber(c.text), c.value) << c.text;
}

// The second argument acts as the lower limit: with -100 a lone minus may still grow into a
// number, with 0 it cannot. The finished "-5" and the empty text are answered with false as well.
TEST(PreferencesValues, ALoneMinusStaysOnlyWhereNegativesAreAllowed) {
  EXPECT_TRUE(KeepTypedNumberText("-", -100));
  EXPECT_FALSE(KeepTypedNumberText("-", 0));
  EXPECT_FALSE(KeepTypedNumberText("-5", -100));
  EXPECT_FALSE(KeepTypedNumberText("", -100));
}

// The value is scaled by 100, rounded with ties to even, then held within 1 to 999. "0.125" is
// 12.5 and gives 12, "0.135" is 13.5 and gives 14, and "0.005" is 0.5, which rounds to 0 and is
// raised to 1.
TEST(PreferencesValues, GammaTextReadsHundredthsRoundedHalfToEven) {
  struct Case {
    const char* text;
    int32_t value;
  } cases[] = {
      {"1.00", 100}, {"2.2", 220},  {"2.5", 250},   {"0.125", 12}, {"0.135", 14},
      {"0.1251", 13}, {"0.005", 1}, {"12", 999},    {"", 1},       {"abc", 1},
      {"-3", 1},     {"9.99", 999}, {"9.995", 999}, {".5", 50},    {"0.01", 1},
      {"99999999999999999999", 999},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadGammaText(c.text), c.value) << c.text;
}

TEST(PreferencesValues, GammaTextIsWrittenWithTwoDecimals) {
  EXPECT_EQ(GammaText(100), "1.00");
  EXPECT_EQ(GammaText(220), "2.20");
  EXPECT_EQ(GammaText(12), "0.12");
  EXPECT_EQ(GammaText(1), "0.01");
  EXPECT_EQ(GammaText(999), "9.99");
  EXPECT_EQ(GammaText(5000), "9.99");
  EXPECT_EQ(GammaText(0), "0.01");
}

TEST(PreferencesValues, GammaTypingIsLeftAloneOnlyWhileItIsOneDigitAndTwoDecimals) {
  for (const char* kept : {"2", "2.", "2.5", "2.50", "0"}) EXPECT_TRUE(KeepTypedGammaText(kept)) << kept;
  for (const char* rewritten : {"", "12", "0.125", ".5", "2,5", "a", "2.5x", "-1"}) {
    EXPECT_FALSE(KeepTypedGammaText(rewritten)) << rewritten;
  }
}

TEST(PreferencesValues, StoredGammaFillsTheFieldClampedAndNaNGivesTheDefault) {
  EXPECT_EQ(GammaFieldValue(2.2f), 220);
  EXPECT_EQ(GammaFieldValue(1.0f), 100);
  EXPECT_EQ(GammaFieldValue(0.125f), 12);  // 12.5 to even
  EXPECT_EQ(GammaFieldValue(0.0f), 1);
  EXPECT_EQ(GammaFieldValue(-4.0f), 1);
  EXPECT_EQ(GammaFieldValue(42.0f), 999);
  EXPECT_EQ(GammaFieldValue(std::numeric_limits<float>::infinity()), 999);
  EXPECT_EQ(GammaFieldValue(-std::numeric_limits<float>::infinity()), 1);
  EXPECT_EQ(GammaFieldValue(std::nanf("")), 100);
}

// 2208988800 is above 2147483647, so a plain narrowing cast would turn this future date into a
// negative count.
TEST(PreferencesValues, DatesSaturateToThe32BitRange) {
  EXPECT_EQ(ClampDateValue(0), 0);
  EXPECT_EQ(ClampDateValue(int64_t{2208988800}), INT32_MAX);  // 2040-01-01
  EXPECT_EQ(ClampDateValue(int64_t{-2208988800}), INT32_MIN);
}

}  // namespace
