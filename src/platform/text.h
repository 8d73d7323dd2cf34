// Text helpers on UTF-8 strings. Case mapping works on Unicode code points (glibc's wide-character
// tables of the C.UTF-8 locale), so non-ASCII names change case too; bytes that are not valid
// UTF-8 pass through unchanged.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

bool EqualsIgnoreCaseAscii(std::string_view a, std::string_view b);
std::string ToLowerAscii(std::string_view s);
std::string ToUpperAscii(std::string_view s);

// Upper- or lower-cases every code point ("é" -> "É"). One code point maps to one code point, as
// towupper/towlower do, so "ß" stays "ß".
std::string ToUpperText(std::string_view s);
std::string ToLowerText(std::string_view s);
// First code point upper-cased, every following one lower-cased ("myICON" -> "Myicon").
std::string ToTitleText(std::string_view s);

// Removes leading and trailing blanks (U+0020 only; tabs stay).
std::string TrimBlanks(std::string_view s);
// The fields between the separators, blanks trimmed: a list without one is one field, an empty
// list one empty field.
std::vector<std::string> SplitTrimmedFields(std::string_view list, char separator);
// Removes leading and trailing characters that occur in chars (bytes; meant for ASCII sets).
std::string TrimChars(std::string_view s, std::string_view chars);

// Position of the first occurrence of needle at or after from, ASCII letters matched without
// regard to case; std::string::npos when absent. An empty needle is never found.
size_t FindIgnoreCaseAscii(std::string_view haystack, std::string_view needle, size_t from = 0);
// Replaces every occurrence of pattern (ASCII letters matched without regard to case) by
// replacement, scanning left to right and never rescanning inserted text.
std::string ReplaceAllIgnoreCaseAscii(std::string_view text, std::string_view pattern,
                                      std::string_view replacement);

// Value of a hexadecimal digit of either case (0..15), -1 for anything else.
int HexDigitValue(char32_t c);
// Appends the byte as two upper-case hexadecimal digits ("%" + them is a percent escape).
void AppendHexByte(std::string& out, uint8_t byte);

// Decodes the code point starting at s[pos] and advances pos past it. An invalid or truncated
// sequence yields its first byte's value and advances by one byte.
char32_t DecodeUtf8At(std::string_view s, size_t& pos);
void AppendUtf8(std::string& out, char32_t cp);
