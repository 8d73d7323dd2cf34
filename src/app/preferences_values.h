// How the Preferences window reads and writes the values of its fields: whole numbers, the paired
// slider and number fields, the gamma field with two decimals, and the date picker's range.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Leading blanks, an optional sign, then decimal digits up to the first other character; no digits
// read 0. The result saturates at the ends of the 32-bit range instead of wrapping.
int32_t ReadFieldNumber(std::string_view text);

int32_t ClampInt(int64_t value, int32_t low, int32_t high);

// A number field whose range takes negatives keeps a lone "-" as typed while the user is still
// editing, so "-50" can be typed; every other text is rewritten to the clamped value at once.
bool KeepTypedNumberText(std::string_view text, int32_t low);

// The gamma field holds hundredths within the range of the "Image Gamma" setting (1..999) and
// shows value / 100 with two decimals and a point ("2.20").
std::string GammaText(int32_t value);
// A decimal text times 100, rounded to the nearest whole number with halves to even, clamped to
// that range. Text that does not start with a number reads 0 (so 1 after the clamp).
int32_t ReadGammaText(std::string_view text);
// While the user types one digit with at most two decimals ("2", "2.", "2.5") the text is left
// alone until editing ends; anything else ("0.125", "12", "") is rewritten at once.
bool KeepTypedGammaText(std::string_view text);
// The field value of a stored gamma: gamma x 100 rounded halves to even, clamped to that range;
// NaN gives the default's (100). The stored single-precision value is widened first so 2.2f
// fills 220.
int32_t GammaFieldValue(float gamma);

// The date picker spans exactly the 32-bit DateValue range, read as UTC wall-clock seconds.
inline constexpr int64_t kDateValueMin = INT32_MIN;
inline constexpr int64_t kDateValueMax = INT32_MAX;
int32_t ClampDateValue(int64_t seconds);
