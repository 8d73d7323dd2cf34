#include "core/progress_text.h"

#include <string_view>
#include <vector>

#include "platform/text.h"

namespace {

void AppendTwoDigits(std::string& out, int64_t value) {
  out += static_cast<char>('0' + value / 10 % 10);
  out += static_cast<char>('0' + value % 10);
}

// Byte offsets of the starts of the characters, and the length as the last element.
std::vector<size_t> CharacterStarts(const std::string& text) {
  std::vector<size_t> starts;
  size_t pos = 0;
  while (pos < text.size()) {
    starts.push_back(pos);
    DecodeUtf8At(text, pos);
  }
  starts.push_back(text.size());
  return starts;
}

}  // namespace

std::string FormatDuration(int64_t milliseconds) {
  if (milliseconds < 1000) return "00:00:00";
  // Whole seconds in 64 bits: a count cut to 32 bits would wrap to a negative time after some
  // 68 years of estimate.
  int64_t seconds = milliseconds / 1000;
  int64_t minutes = seconds / 60;
  seconds %= 60;
  int64_t hours = minutes / 60;
  minutes %= 60;
  const int64_t days = hours / 24;
  hours %= 24;
  std::string out;
  if (days > 0) out = std::to_string(days) + "d:";
  AppendTwoDigits(out, hours);
  out += ':';
  AppendTwoDigits(out, minutes);
  out += ':';
  AppendTwoDigits(out, seconds);
  return out;
}

int CountTextCharacters(const std::string& text) {
  return static_cast<int>(CharacterStarts(text).size()) - 1;
}

std::string ShortenMiddle(const std::string& text, int n) {
  if (text.empty()) return text;
  const std::vector<size_t> starts = CharacterStarts(text);
  const int length = static_cast<int>(starts.size()) - 1;
  if (length <= n) return text;
  // A capacity below three leaves room for the dots alone.
  const int k = n > 3 ? (n - 3) / 2 : 0;
  return text.substr(0, starts[k]) + "..." + text.substr(starts[length - k]);
}
