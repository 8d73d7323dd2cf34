#include "platform/number_text.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <string>

namespace {

// Out of range means too large or too small for a double; the power of ten of the first
// significant digit tells which, however long the digits run.
bool BeyondDoubleRange(std::string_view number) {
  const size_t e = number.find_first_of("eE");
  const std::string_view mantissa = number.substr(0, e);
  const int64_t exponent =
      e == std::string_view::npos ? 0 : ReadInteger(number.substr(e + 1), Overflow::Saturate);
  const size_t point = mantissa.find('.');
  const std::string_view whole = mantissa.substr(0, point);
  const size_t first = whole.find_first_not_of('0');
  int64_t power = 0;  // the number is 0.ddd times ten to this
  if (first != std::string_view::npos) {
    power = static_cast<int64_t>(whole.size() - first);
  } else if (point != std::string_view::npos) {
    const size_t zeros = mantissa.substr(point + 1).find_first_not_of('0');
    power = -static_cast<int64_t>(zeros == std::string_view::npos ? 0 : zeros);
  }
  return power + exponent > 0;
}

}  // namespace

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int32_t ReadInteger(std::string_view text, Overflow overflow, IntegerDigits digits) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  unsigned base = 10;
  if (digits == IntegerDigits::DecimalHexOrBinary && i < text.size()) {
    if (text[i] == '$') base = 16, ++i;
    else if (text[i] == '%') base = 2, ++i;
  }
  // Unsigned arithmetic wraps, so the low 32 bits are right however long the digits run; the
  // magnitude for saturating stops growing once it is past the range.
  uint32_t low = 0;
  uint64_t magnitude = 0;
  constexpr uint64_t kPastRange = uint64_t{1} << 31;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    unsigned digit;
    if (IsDigit(c)) digit = static_cast<unsigned>(c - '0');
    else if (base == 16 && c >= 'a' && c <= 'f') digit = static_cast<unsigned>(c - 'a' + 10);
    else if (base == 16 && c >= 'A' && c <= 'F') digit = static_cast<unsigned>(c - 'A' + 10);
    else break;
    if (digit >= base) break;
    low = low * base + digit;
    if (magnitude <= kPastRange) magnitude = magnitude * base + digit;
  }
  if (overflow == Overflow::Wrap) return static_cast<int32_t>(negative ? ~low + 1u : low);
  if (negative) return magnitude >= kPastRange ? INT32_MIN : -static_cast<int32_t>(magnitude);
  return magnitude >= kPastRange ? INT32_MAX : static_cast<int32_t>(magnitude);
}

size_t ReadDecimalPrefix(std::string_view text, DecimalForm form, double& value) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const size_t start = i;
  size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  value = 0.0;
  if (digits == 0) return 0;
  if (form == DecimalForm::WithExponent && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && IsDigit(text[j])) {
      while (j < text.size() && IsDigit(text[j])) ++j;
      i = j;
    }
  }
  const std::string_view number = text.substr(start, i - start);
  const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  if (result.ec == std::errc::result_out_of_range) value = BeyondDoubleRange(number) ? INFINITY : 0.0;
  if (negative) value = -value;
  return i;
}

float ReadDecimal(std::string_view text, DecimalForm form) {
  double value = 0.0;
  ReadDecimalPrefix(text, form, value);
  if (value > FLT_MAX) return INFINITY;
  if (value < -FLT_MAX) return -INFINITY;
  return static_cast<float>(value);
}
