// Text helpers on UTF-8 strings.
#pragma once

#include <string>
#include <string_view>

bool EqualsIgnoreCaseAscii(std::string_view a, std::string_view b);
std::string ToLowerAscii(std::string_view s);
std::string ToUpperAscii(std::string_view s);
