#include "core/preferences_file.h"

#include "platform/file_system.h"
#include "platform/number_text.h"
#include "platform/text.h"

#include <charconv>
#include <cmath>

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kLineEnd = "\r\n";

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }
bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

std::string_view TrimBlanksAndTabs(std::string_view s) {
  while (!s.empty() && IsBlankOrTab(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlankOrTab(s.back())) s.remove_suffix(1);
  return s;
}

// Bytes below 0x80 stay; the others become two bytes, the top two bits in the first and the low
// six in the second. 0xE9 (é) becomes 0xC3 0xA9.
std::string Latin1ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out += c;
    } else {
      out += static_cast<char>(0xC0 | (b >> 6));
      out += static_cast<char>(0x80 | (b & 0x3F));
    }
  }
  return out;
}

void ParseLine(std::string_view line, PreferencesFile& file) {
  while (!line.empty() && IsBlankOrTab(line.front())) line.remove_prefix(1);
  if (line.empty() || line.front() == ';') return;
  if (line.front() == '[') {
    line.remove_prefix(1);
    const size_t close = line.find(']');
    // Text after the bracket is dropped. Without a closing bracket the rest of the line is the
    // name.
    if (close != std::string_view::npos) line = line.substr(0, close);
    file.groups.push_back(PreferencesGroup{std::string(line), {}});
    return;
  }
  // Keys ahead of the first group have nowhere to go and are dropped.
  if (file.groups.empty()) return;
  PreferencesKey entry;
  // Only the first equals sign divides, so "a = b=c" gives the value "b=c". A line without one
  // becomes a key with an empty value.
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos) {
    entry.key = std::string(TrimBlanksAndTabs(line));
  } else {
    entry.key = std::string(TrimBlanksAndTabs(line.substr(0, equals)));
    entry.value = std::string(TrimBlanksAndTabs(line.substr(equals + 1)));
  }
  file.groups.back().keys.push_back(std::move(entry));
}

}  // namespace

PreferencesFile ParsePreferencesText(std::string_view bytes) {
  std::string text;
  // The mark decides the encoding: with it the bytes count as UTF-8 already, without it as
  // Latin-1.
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    text = std::string(bytes.substr(kByteOrderMark.size()));
  } else {
    text = Latin1ToUtf8(bytes);
  }
  PreferencesFile file;
  // A view into text, which has to outlive the loop; ParseLine copies what it keeps.
  std::string_view rest = text;
  while (!rest.empty()) {
    size_t end = 0;
    while (end < rest.size() && !IsLineBreak(rest[end])) ++end;
    ParseLine(rest.substr(0, end), file);
    while (end < rest.size() && IsLineBreak(rest[end])) ++end;
    rest.remove_prefix(end);
  }
  return file;
}

bool ReadPreferencesFile(const std::string& path, PreferencesFile* file) {
  *file = PreferencesFile{};
  std::string bytes;
  // The result was emptied before this, so a failed read leaves no groups from an earlier file.
  if (!ReadWholeFile(path, &bytes)) return false;
  *file = ParsePreferencesText(bytes);
  return true;
}

// The first match wins: when a group name occurs twice, the keys of the second are not found
// through here. The pointer lives as long as the file object is left unchanged.
const PreferencesGroup* FindPreferencesGroup(const PreferencesFile& file, std::string_view name) {
  for (const PreferencesGroup& group : file.groups) {
    if (EqualsIgnoreCaseAscii(group.name, name)) return &group;
  }
  return nullptr;
}

const std::string* FindPreferencesValue(const PreferencesGroup& group, std::string_view key) {
  for (const PreferencesKey& entry : group.keys) {
    if (EqualsIgnoreCaseAscii(entry.key, key)) return &entry.value;
  }
  return nullptr;
}

int32_t ReadPreferencesNumber(std::string_view value) { return ReadInteger(value, Overflow::Wrap); }

float ReadPreferencesDecimal(std::string_view value) {
  if (EqualsIgnoreCaseAscii(value, "+Infinity")) return INFINITY;
  if (EqualsIgnoreCaseAscii(value, "-Infinity")) return -INFINITY;
  if (EqualsIgnoreCaseAscii(value, "NaN")) return NAN;
  return ReadDecimal(value, DecimalForm::Plain);
}

std::string FormatPreferencesDecimal(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "+Infinity" : "-Infinity";
  // Large enough for the longest case: sign, 39 digits, point and six decimals make 47 characters.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                    std::chars_format::fixed, 6);
  // to_chars writes no terminating zero, so the end comes from result.ptr.
  return std::string(buffer, result.ptr);
}

std::string BeginPreferencesText() {
  // The mark makes ParsePreferencesText take the text as UTF-8 when it is read back. The line end
  // after it keeps the mark off the first group's line.
  std::string text(kByteOrderMark);
  text += kLineEnd;
  return text;
}

// The name goes in unescaped and must hold no "]" or line break, as ParseLine would cut it there.
void AddPreferencesGroup(std::string& text, std::string_view name) {
  text += '[';
  text += name;
  text += ']';
  text += kLineEnd;
}

// ParseLine trims the blanks around the equals sign again, along with blanks at either end of the
// value. The key must hold no "=", and neither part a line break.
void AddPreferencesKey(std::string& text, std::string_view key, std::string_view value) {
  text += key;
  text += " = ";
  text += value;
  text += kLineEnd;
}

void AddPreferencesComment(std::string& text, std::string_view comment) {
  text += "; ";
  text += comment;
  text += kLineEnd;
}
