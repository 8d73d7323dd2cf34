// What the Help menu hands to the opener besides the maker's pages: the feedback mail and the
// manual.
#pragma once

#include <string>

// Every byte outside the unreserved set (letters, digits, "-._~") as %XX, so a blank is %20.
std::string PercentEncode(const std::string& text);

// "mailto:<address>".
std::string MakerMailLink();
// "mailto:<address>?subject=<program title> Feedback", the subject percent-encoded: a mail
// program would otherwise cut it at the first blank.
std::string FeedbackMailLink();
// The manual as HTML in the program folder, by its absolute path.
std::string HelpFilePath();
