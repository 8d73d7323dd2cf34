// The update check: asking the maker's web server for the newest version number, on demand and
// on a schedule, and the rule that says when the scheduled check is due.
#pragma once

#include <cstdint>
#include <string>

// "Update Range" index -> days between scheduled checks; 0 for "Never" (5). Values outside the
// list (an empty selection stores -1) take 30 days.
int32_t UpdateIntervalDays(int32_t updateRange);

// True when the scheduled check is due: a range other than "Never" and updateDate plus the
// interval's days lying strictly before now. DateValues count local wall-clock seconds, so a
// calendar day is always 86400 of them; the sum is taken in 64 bits, so a date near the end of
// the 32-bit range never wraps round into the past.
bool IsUpdateCheckDue(int32_t updateRange, int32_t updateDate, int32_t now);

// The signed integer at the start of text (an optional sign and the leading digits), 0 when there
// is none: "270" -> 270, "2.6" -> 2, "-5" -> -5, "abc" -> 0.
int32_t ReadVersionNumber(const std::string& text);

// GETs address over HTTP/1.0 with agent as User-Agent (a stock browser's when empty) and returns
// the first three characters of the reply's body, blanks trimmed; "" on any failure: no host, no
// connection within 10 s, no complete reply within 10 s of the send, a status other than 200, no
// header block. At most 2048 bytes of the reply are read.
std::string HttpGetText(const std::string& address, const std::string& agent);

// Question box "Check for Updates" / "Ask check for updates" (yes/no); true for yes.
bool AskCheckForUpdates();
// Question box "New Update" / "New Update Text" (yes/no); true for yes.
bool AskDownloadUpdate();
// Help > Check For a New Version: asks the update file with the program title as User-Agent and
// answers with the connection-problems error (no number), the no-update box (a number up to this
// version's) or the new-version question, whose yes opens the product page.
void CheckForUpdates();
// At start: when the scheduled check is due, asks whether to check and, on yes, checks; either way
// "Update Date" becomes now. Range "Never" asks nothing.
void CheckForUpdatesIfDue();
