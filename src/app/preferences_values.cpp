#include "app/preferences_values.h"

#include <cmath>

#include "core/app_settings.h"
#include "platform/number_text.h"

namespace {

// The gamma field holds the stored gamma in units of the last decimal place of its range.
const SettingDef& GammaSetting() {
  static const SettingDef& def = *FindSetting("Adjustment", "Image Gamma");
  return def;
}

int32_t ClampGamma(int64_t units) {
  const SettingRange& range = GammaSetting().range;
  return ClampInt(units, range.low, range.high);
}

}  // namespace

int32_t ReadFieldNumber(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return ReadInteger(text, Overflow::Saturate);
}

int32_t ClampInt(int64_t value, int32_t low, int32_t high) {
  if (value < low) return low;
  if (value > high) return high;
  return static_cast<int32_t>(value);
}

bool KeepTypedNumberText(std::string_view text, int32_t low) { return low < 0 && text == "-"; }

std::string GammaText(int32_t value) {
  return RangeUnitsText(ClampGamma(value), GammaSetting().range.decimals);
}

int32_t ReadGammaText(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Hundredths are counted exactly from the digits, so the halves-to-even rounding is decided on
  // the decimal text as typed and not on a binary approximation of it.
  int64_t hundredths = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    if (hundredths < 100000) hundredths = hundredths * 10 + (text[i] - '0');
  }
  hundredths *= 100;
  int rest = 0;  // -1 below half, 0 exactly half or nothing, 1 above half
  bool half = false;
  if (i < text.size() && text[i] == '.') {
    ++i;
    for (int place = 0; place < 2; ++place) {
      const int digit = (i < text.size() && IsDigit(text[i])) ? text[i++] - '0' : 0;
      hundredths += digit * (place == 0 ? 10 : 1);
    }
    if (i < text.size() && IsDigit(text[i])) {
      const int first = text[i++] - '0';
      bool moreNonZero = false;
      for (; i < text.size() && IsDigit(text[i]); ++i) moreNonZero |= text[i] != '0';
      if (first > 5 || (first == 5 && moreNonZero)) rest = 1;
      else if (first == 5) half = true;
      else rest = (first > 0 || moreNonZero) ? -1 : 0;
    }
  }
  if (rest > 0 || (half && hundredths % 2 == 1)) ++hundredths;
  if (negative) hundredths = -hundredths;
  return ClampGamma(hundredths);
}

bool KeepTypedGammaText(std::string_view text) {
  if (text.empty() || !IsDigit(text[0])) return false;
  if (text.size() == 1) return true;
  if (text[1] != '.' || text.size() > 4) return false;
  for (size_t i = 2; i < text.size(); ++i) {
    if (!IsDigit(text[i])) return false;
  }
  return true;
}

int32_t GammaFieldValue(float gamma) {
  const SettingDef& def = GammaSetting();
  if (std::isnan(gamma)) gamma = def.floatValue;
  const double scaled = static_cast<double>(gamma) * 100.0;
  if (scaled <= def.range.low) return def.range.low;
  if (scaled >= def.range.high) return def.range.high;
  return static_cast<int32_t>(std::nearbyint(scaled));
}

int32_t ClampDateValue(int64_t seconds) { return ClampInt(seconds, INT32_MIN, INT32_MAX); }
