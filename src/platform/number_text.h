// Numbers read from text: the one integer reader, the one decimal reader and the digit test they
// share. Each reads from the start of the text and stops at the first character that cannot
// continue the number; a text with no digit reads as 0. Callers skip their own leading blanks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// ASCII '0' to '9' only, whatever the locale.
bool IsDigit(char c);

// What a number beyond the 32-bit range becomes.
enum class Overflow {
  Wrap,      // its low 32 bits, two's complement: "4294967297" -> 1, "2147483648" -> INT32_MIN
  Saturate,  // the nearer end of the range: "4294967297" -> INT32_MAX
};

// The digits that may follow the sign.
enum class IntegerDigits {
  Decimal,
  DecimalHexOrBinary,  // "$" before hexadecimal digits of either case, "%" before binary ones
};

// An optional '+' or '-', then digits.
int32_t ReadInteger(std::string_view text, Overflow overflow,
                    IntegerDigits digits = IntegerDigits::Decimal);

enum class DecimalForm {
  Plain,         // digits with at most one '.'
  WithExponent,  // and then 'e' or 'E' with an optionally signed exponent, when a digit follows
};

// An optional '+' or '-', then the form's digits. Beyond the range of float gives an infinity of
// the number's sign, below it a zero.
float ReadDecimal(std::string_view text, DecimalForm form);
// The same number at double precision (beyond its range an infinity); the count of characters
// read, 0 when no digit came (value is then 0).
size_t ReadDecimalPrefix(std::string_view text, DecimalForm form, double& value);
