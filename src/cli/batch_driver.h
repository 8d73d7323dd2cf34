// The console run: checks the input, the output folder, the conversion type and the values that
// can stop a run, imports, converts on the worker and prints status lines and counts.
#pragma once

#include <cstdint>
#include <string>

// Always 0. Every refused input or value prints one "Error: " line and ends the run there.
int RunCommandLineConversion(uint8_t quiet);

// The text after the last dot of the file name; empty when the name has no dot after its first
// character. "/icons/pic.ico" -> "ico"; "/my icons", "/icons/" and "/icons/.hidden" -> "".
std::string PathExtension(const std::string& path);

enum class FolderCheck { Ok, Incorrect, Invalid };

// Makes a console folder absolute and checks it: a leading ".." is refused (Incorrect); a folder
// not beginning with '/' (an empty one too) is taken below baseFolder, the working folder of the
// run, a leading "./" dropped; a '/' is appended; the result must be an existing folder (else
// Invalid). Nothing is created.
FolderCheck NormaliseFolder(std::string& folder, const std::string& baseFolder);
