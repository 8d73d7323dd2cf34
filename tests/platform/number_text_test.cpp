#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

namespace {

TEST(NumberTextTest, IntegersWrapOrSaturateAsTheCallerSays) {
  struct Case {
    const char* text;
    IntegerDigits digits;
    int32_t wrapped;
    int32_t saturated;
  };
  constexpr IntegerDigits kDec = IntegerDigits::Decimal;
  constexpr IntegerDigits kAll = IntegerDigits::DecimalHexOrBinary;
  const Case cases[] = {
      {"", kDec, 0, 0},
      {"-", kDec, 0, 0},
      {"+7x", kDec, 7, 7},
      {" 7", kDec, 0, 0},  // blanks are the caller's
      {"2147483647", kDec, INT32_MAX, INT32_MAX},
      {"2147483648", kDec, INT32_MIN, INT32_MAX},
      {"-2147483648", kDec, INT32_MIN, INT32_MIN},
      {"-2147483649", kDec, INT32_MAX, INT32_MIN},
      {"4294967297", kDec, 1, INT32_MAX},
      {"-4294967297", kDec, -1, INT32_MIN},
      {"000000000000000000000042", kDec, 42, 42},
      {"99999999999999999999999999", kDec, -469762049, INT32_MAX},
      {"$10", kDec, 0, 0},
      {"$10", kAll, 16, 16},
      {"-$7fffffff", kAll, -INT32_MAX, -INT32_MAX},
      {"$80000000", kAll, INT32_MIN, INT32_MAX},
      {"$FFFFFFFF", kAll, -1, INT32_MAX},
      {"-$FFFFFFFFF", kAll, 1, INT32_MIN},
      {"%1012", kAll, 5, 5},
      {"$g", kAll, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadInteger(c.text, Overflow::Wrap, c.digits), c.wrapped) << c.text;
    EXPECT_EQ(ReadInteger(c.text, Overflow::Saturate, c.digits), c.saturated) << c.text;
  }
}

TEST(NumberTextTest, DecimalsBeyondTheRangeOfDoubleKeepTheirSide) {
  const std::string zeros(400, '0');
  struct Case {
    std::string text;
    float value;
  };
  const Case cases[] = {
      {"0.1e400", INFINITY},
      {"-0.1e400", -INFINITY},
      {"1" + zeros + "e-300", INFINITY},
      {"0." + zeros + "1e500", INFINITY},
      {"1" + zeros + "e-500", 0.0f},
      {"1e-99999999999999999999", 0.0f},
      {"1e99999999999999999999", INFINITY},
      {"3.5e38", INFINITY},  // past float, within double
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadDecimal(c.text, DecimalForm::WithExponent), c.value) << c.text.substr(0, 20);
  }
}

TEST(NumberTextTest, ThePlainFormStopsBeforeAnExponent) {
  EXPECT_EQ(ReadDecimal("1.5e2", DecimalForm::Plain), 1.5f);
  EXPECT_EQ(ReadDecimal("1.5e2", DecimalForm::WithExponent), 150.0f);
  EXPECT_EQ(ReadDecimal("2e", DecimalForm::WithExponent), 2.0f);
  EXPECT_EQ(ReadDecimal("2e+", DecimalForm::WithExponent), 2.0f);
  EXPECT_EQ(ReadDecimal("-.", DecimalForm::WithExponent), 0.0f);
}

TEST(NumberTextTest, ThePrefixReaderTellsHowFarItReadAtDoublePrecision) {
  struct Case {
    const char* text;
    DecimalForm form;
    size_t read;
    double value;
  } const cases[] = {
      {"0.1 2", DecimalForm::Plain, 3, 0.1},
      {"-2.5.5", DecimalForm::Plain, 4, -2.5},
      {"+.5x", DecimalForm::Plain, 3, 0.5},
      {"7.", DecimalForm::Plain, 2, 7.0},
      {"1e3", DecimalForm::Plain, 1, 1.0},
      {"1e3", DecimalForm::WithExponent, 3, 1000.0},
      {"1e", DecimalForm::WithExponent, 1, 1.0},
      {"16777217", DecimalForm::Plain, 8, 16777217.0},  // beyond float's exact integers
      {"-.", DecimalForm::Plain, 0, 0.0},
      {"x1", DecimalForm::Plain, 0, 0.0},
      {"", DecimalForm::Plain, 0, 0.0},
  };
  for (const Case& c : cases) {
    double value = -1.0;
    EXPECT_EQ(ReadDecimalPrefix(c.text, c.form, value), c.read) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  double huge = 0.0;
  EXPECT_EQ(ReadDecimalPrefix("-" + std::string(400, '9'), DecimalForm::Plain, huge), 401u);
  EXPECT_EQ(huge, -INFINITY);
}

}  // namespace
