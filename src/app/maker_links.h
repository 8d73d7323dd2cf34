// The addresses the desktop hands to the opener: the maker's pages, the mail links and the help
// file.
#pragma once

#include <string>

// Every byte outside the unreserved set (letters, digits, "-._~") as %XX, so a blank is %20.
std::string PercentEncode(const std::string& text);

// The maker's web site root, "https://<host>/" (the host of maker_pages.h).
std::string MakerWebAddress();
// "mailto:<address>".
std::string MakerMailLink();
// "mailto:<address>?subject=<program title> Feedback", the subject percent-encoded: a mail
// program would otherwise cut it at the first blank.
std::string FeedbackMailLink();
// The converter-search page for the two extensions, "/find/<from>-<to>/".
std::string ConverterSearchUrl(const std::string& from, const std::string& to);
// The manual as HTML in the program folder, by its absolute path.
std::string HelpFilePath();

// The text without every character that is not an ASCII letter or digit; order and case kept.
std::string KeepAlphanumerics(const std::string& text);
