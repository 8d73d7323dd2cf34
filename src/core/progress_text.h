// Texts of the progress displays: elapsed or remaining time, and a long path cut to a line.
#pragma once

#include <cstdint>
#include <string>

// "hh:mm:ss", with "<days>d:" in front from one day on; anything under a second (negative
// values too) is "00:00:00".
std::string FormatDuration(int64_t milliseconds);

// The first and the last (n - 3) / 2 characters joined by "..." when the text has more than n
// characters; otherwise the text as it is. Characters are code points, so a cut never splits a
// multi-byte character (a byte that is not valid UTF-8 counts as one character).
std::string ShortenMiddle(const std::string& text, int n);

// The number of characters (code points) of the text, counted as ShortenMiddle counts them.
int CountTextCharacters(const std::string& text);
