// Console output of both faces: one message per line.
#pragma once

#include <string>

// Writes the text as UTF-8 and a line feed to standard output and flushes at once; an empty
// text prints as one blank. Safe to call from a worker thread.
void PrintLine(const std::string& text);

// Sets the terminal's title; does nothing when standard output is not a terminal.
void SetConsoleTitleText(const std::string& title);

// Waits until a key that types a character is pressed, without echo. Returns at once when
// standard input is not a terminal, since nobody could press a key there.
void WaitForKey();
// Gives the terminal its echo back when the process ends during a key wait (from any thread).
void RestoreConsoleInput();
