// Names within paths and the console's folder check. A name's extension has two readings, and
// each helper's name says which it follows.
#pragma once

#include <string>

// The text after the last dot of the file name, even a dot that begins it: "/a/pic.ico" -> "ico",
// "/a/.ico" -> "ico", "/a.b/c" -> "".
std::string ExtensionAfterLastDot(const std::string& path);
// The name without its last dot and what follows: "icon.old.ico" -> "icon.old", ".ico" -> "".
std::string StripExtensionAfterLastDot(const std::string& name);

// The extension only when the file name has a character before its last dot and no blank after
// it: "/icons/pic.ico" -> "ico"; "/icons/.hidden", "/my.icons folder" and "/icons/" -> "".
std::string ExtensionUnlessHiddenOrBlank(const std::string& path);

enum class FolderCheck { Ok, Incorrect, Invalid };

// Makes a console folder absolute and checks it: a leading ".." is refused (Incorrect); a folder
// not beginning with '/' (an empty one too) is taken below baseFolder, the working folder of the
// run, a leading "./" dropped; a '/' is appended; the result must be an existing folder (else
// Invalid). Nothing is created.
FolderCheck NormaliseFolder(std::string& folder, const std::string& baseFolder);
