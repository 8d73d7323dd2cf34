// Output file names from the file-name mask and its tokens.
#pragma once

#include <array>
#include <string>

// The 19 tokens in the order they are replaced.
extern const std::array<const char*, 19> FilenameTokens;

// Output folder + relative subfolder (with Keep Subfolders) + BuildOutputName().
std::string MakeOutputPath();
// Whether a page's output path stays in the output folder (with its relative subfolder): the part
// after that folder, the name the mask made, neither begins with "/" nor holds a ".." segment. A
// mask may still name a subfolder of its own.
bool StaysInOutputFolder(const std::string& outputPath);
// A unique name in the output path's folder, for writers that save then rename.
std::string MakeTempOutputPath();
// prefix + the current DateValue's digits as letters (0 -> a ... 9 -> j) + five random letters
// + suffix.
std::string MakeUniqueName(const std::string& prefix, const std::string& suffix);
std::string BuildOutputName();
// Replaces every occurrence of the token, in any letter case, by its current value; a text that
// is not a token leaves the text unchanged.
std::string ReplaceFilenameToken(const std::string& text, const std::string& token);
