#include "app/recent_out_folders.h"

#include "core/app_settings.h"
#include "platform/text.h"

namespace {

// Field index of a TAB-separated text, trimmed of blanks; empty when the text has fewer fields.
std::string FieldOf(const std::string& text, int index) {
  if (index < 0) return std::string();
  size_t start = 0;
  for (int i = 0; i < index; ++i) {
    const size_t tab = text.find('\t', start);
    if (tab == std::string::npos) return std::string();
    start = tab + 1;
  }
  const size_t end = text.find('\t', start);
  return TrimBlanks(std::string_view(text).substr(start, end == std::string::npos ? end : end - start));
}

}  // namespace

std::string GetRecentOutFolder(int index) { return FieldOf(gSettings.recentOutFolders, index); }

bool AddRecentOutputFolder(const std::string& folder) {
  if (folder.empty()) return false;
  // Folders that differ only in letter case are one entry. The texts themselves are compared,
  // not digests of them, so two different folders can never be taken for one.
  const std::string key = ToUpperText(folder);
  const int count = gSettings.outFoldersNumber;
  std::string list = folder;
  int kept = 1;
  for (int i = 0; i < count; ++i) {
    const std::string entry = GetRecentOutFolder(i);
    if (entry.empty() || kept > count - 1) continue;
    if (ToUpperText(entry) != key) {
      list += '\t';
      list += entry;
      ++kept;
    }
  }
  gSettings.recentOutFolders = list;
  return true;
}

OutputFolderItems ListOutputFolderItems(const std::string& stored, int count,
                                        const std::string& current) {
  OutputFolderItems result;
  bool matched = false;
  for (int i = 0; i < count; ++i) {
    std::string entry = FieldOf(stored, i);
    if (entry.empty()) continue;
    if (!matched && entry == current) {
      result.selected = static_cast<int>(result.items.size());
      matched = true;
    }
    result.items.push_back(std::move(entry));
  }
  return result;
}
