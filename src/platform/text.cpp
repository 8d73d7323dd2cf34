/*
 * Text helpers in two layers. The ASCII functions work byte by byte and need no locale, while the
 * case mapping for whole text decodes one code point, maps it through a private locale and encodes
 * it again. DecodeUtf8At reports bad input only through how far it advances, and MapText relies on
 * that to copy such bytes untouched. Searching, replacing, trimming and splitting work on bytes
 * and return new strings or positions.
 */
#include "platform/text.h"

#include <locale.h>
#include <wctype.h>

namespace {
// Bytes from 0x80 up pass unchanged, so multi-byte UTF-8 sequences survive the ASCII functions.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// A locale object of its own keeps the process locale untouched: setlocale would change how
// every other part of the program formats numbers and reads bytes. Created once, never freed.
locale_t Utf8Locale() {
  // The static initialiser runs once even with several threads. If neither spelling of the locale
  // name exists, the null result is kept as well.
  static locale_t loc = [] {
    locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (l == static_cast<locale_t>(0)) l = newlocale(LC_CTYPE_MASK, "C.utf8", static_cast<locale_t>(0));
    return l;
  }();
  return loc;
}

char32_t MapCase(char32_t cp, bool upper) {
  if (cp < 0x80) return static_cast<char32_t>(upper ? UpperAscii(static_cast<char>(cp))
                                                    : LowerAscii(static_cast<char>(cp)));
  locale_t loc = Utf8Locale();
  // Without the locale only ASCII letters change case; everything else comes back as it was.
  if (loc == static_cast<locale_t>(0)) return cp;
  wint_t w = static_cast<wint_t>(cp);
  return static_cast<char32_t>(upper ? towupper_l(w, loc) : towlower_l(w, loc));
}

// Re-encodes only what decoded cleanly, so stray bytes keep their exact value.
std::string MapText(std::string_view s, int mode /* 0 lower, 1 upper, 2 title */) {
  std::string out;
  out.reserve(s.size());
  size_t pos = 0;
  bool first = true;
  while (pos < s.size()) {
    size_t start = pos;
    char32_t cp = DecodeUtf8At(s, pos);
    // A valid non-ASCII character takes at least two bytes, so a one-byte step over a high byte
    // means invalid input. A lone 0xE9 would otherwise be encoded as the two bytes C3 A9.
    bool valid = !(pos == start + 1 && static_cast<unsigned char>(s[start]) >= 0x80);
    if (!valid) {
      out.push_back(s[start]);
    } else {
      bool upper = mode == 1 || (mode == 2 && first);
      AppendUtf8(out, MapCase(cp, upper));
    }
    // An invalid byte also uses up the title position, so a letter after it is lower-cased.
    first = false;
  }
  return out;
}
}  // namespace

bool EqualsIgnoreCaseAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

std::string ToLowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = LowerAscii(c);
  return out;
}

std::string ToUpperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = UpperAscii(c);
  return out;
}

std::string ToUpperText(std::string_view s) { return MapText(s, 1); }
std::string ToLowerText(std::string_view s) { return MapText(s, 0); }
std::string ToTitleText(std::string_view s) { return MapText(s, 2); }

std::string TrimChars(std::string_view s, std::string_view chars) {
  size_t b = s.find_first_not_of(chars);
  // Nothing is left when all characters are trimmed; substr would throw on npos.
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(chars);
  return std::string(s.substr(b, e - b + 1));
}

std::string TrimBlanks(std::string_view s) { return TrimChars(s, " "); }

std::vector<std::string> SplitTrimmedFields(std::string_view list, char separator) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    const size_t end = list.find(separator, start);
    fields.push_back(TrimBlanks(list.substr(start, end - start)));  // to the end after the last
    if (end == std::string_view::npos) break;
    // After a trailing separator start equals the list's size, which substr still accepts: "a,b,"
    // gives "a", "b" and an empty field.
    start = end + 1;
  }
  return fields;
}

int HexDigitValue(char32_t c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  return -1;
}

void AppendHexByte(std::string& out, uint8_t byte) {
  static const char kDigits[] = "0123456789ABCDEF";
  out += kDigits[byte >> 4];
  out += kDigits[byte & 0x0F];
}

size_t FindIgnoreCaseAscii(std::string_view haystack, std::string_view needle, size_t from) {
  // A start beyond the last possible match simply skips the loop and ends in npos.
  if (needle.empty() || needle.size() > haystack.size()) return std::string::npos;
  for (size_t i = from; i + needle.size() <= haystack.size(); ++i) {
    size_t k = 0;
    while (k < needle.size() && LowerAscii(haystack[i + k]) == LowerAscii(needle[k])) ++k;
    if (k == needle.size()) return i;
  }
  return std::string::npos;
}

std::string ReplaceAllIgnoreCaseAscii(std::string_view text, std::string_view pattern,
                                      std::string_view replacement) {
  if (pattern.empty()) return std::string(text);
  std::string out;
  size_t pos = 0;
  for (;;) {
    size_t hit = FindIgnoreCaseAscii(text, pattern, pos);
    if (hit == std::string::npos) break;
    out.append(text.substr(pos, hit - pos));
    out.append(replacement);
    // Matches do not overlap: replacing "aa" in "aaa" consumes the first two letters and keeps the
    // third.
    pos = hit + pattern.size();
  }
  out.append(text.substr(pos));
  return out;
}

// The caller must keep pos below s.size(), since the first byte is read unchecked.
char32_t DecodeUtf8At(std::string_view s, size_t& pos) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char b0 = byte(pos);
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  size_t len = 0;
  char32_t cp = 0;
  // The smallest value that needs this length. C0 AF would decode to 0x2F, below 0x80, and is
  // refused.
  char32_t min = 0;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  }
  // A length of zero means a stray continuation byte or a lead byte of 0xF8 and up.
  if (len == 0 || pos + len > s.size()) {
    ++pos;
    return b0;
  }
  for (size_t i = 1; i < len; ++i) {
    unsigned char b = byte(pos + i);
    if ((b & 0xC0) != 0x80) {
      // Stepping over only the lead byte lets decoding resume at the byte that broke the sequence:
      // E2 41 gives 0xE2, then 'A'.
      ++pos;
      return b0;
    }
    // Each continuation byte adds six bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
    cp = (cp << 6) | (b & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not characters.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return b0;
  }
  pos += len;
  return cp;
}

// Does not check cp, so surrogates or values past U+10FFFF would produce invalid UTF-8. U+20AC
// takes the three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}
