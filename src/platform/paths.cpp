#include "platform/paths.h"

#include "platform/file_system.h"

std::string ExtensionAfterLastDot(const std::string& path) {
  const std::string file = FilePart(path);
  const size_t dot = file.rfind('.');
  return dot == std::string::npos ? std::string() : file.substr(dot + 1);
}

std::string StripExtensionAfterLastDot(const std::string& name) {
  const size_t dot = name.rfind('.');
  if (name.empty() || dot == std::string::npos) return name;
  return name.substr(0, dot);
}

std::string ExtensionUnlessHiddenOrBlank(const std::string& path) {
  for (size_t i = path.size(); i-- > 0;) {
    const char c = path[i];
    if (c == '/' || c == ' ') return {};
    if (c == '.') {
      if (i == 0 || path[i - 1] == '/') return {};
      return path.substr(i + 1);
    }
  }
  return {};
}

FolderCheck NormaliseFolder(std::string& folder, const std::string& baseFolder) {
  if (folder.rfind("..", 0) == 0) return FolderCheck::Incorrect;
  if (folder.empty() || folder[0] != '/') {
    if (folder.rfind("./", 0) == 0) folder.erase(0, 2);
    folder = baseFolder + folder;
  }
  if (folder.empty() || folder.back() != '/') folder += '/';
  return IsFolder(folder) ? FolderCheck::Ok : FolderCheck::Invalid;
}
