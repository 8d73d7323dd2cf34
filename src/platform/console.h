// Console output of both faces: one message per line.
#pragma once

#include <string>

// Writes the text as UTF-8 and a line feed to standard output and flushes at once; an empty
// text prints as one blank. Safe to call from a worker thread.
void PrintLine(const std::string& text);
