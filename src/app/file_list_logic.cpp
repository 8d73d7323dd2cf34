/*
 * Holds the list commands' plain calculations, which touch no control: the clipboard text, the
 * next row to select and the file dialog's filter string.
 */
#include "app/file_list_logic.h"

#include "core/input_formats.h"
#include "core/ui_texts.h"

std::string JoinClipboardText(const std::vector<std::string>& paths) {
  std::string text;
  for (const std::string& path : paths) {
    if (!text.empty()) text += '\n';
    text += path;
  }
  return text;
}

int RowToSelectAfterDelete(int lastRemoved, int rowsLeft) {
  if (rowsLeft <= 0) return -1;
  if (lastRemoved >= rowsLeft) return rowsLeft - 1;
  return lastRemoved < 0 ? 0 : lastRemoved;
}

std::string BuildInputFileFilter() {
  std::string combined;
  // Descriptions in order of first appearance, each with its patterns, the later ones in front.
  std::vector<std::pair<std::string, std::string>> described;
  for (const std::string& extension : AcceptedInputExtensions) {
    if (extension.empty()) continue;
    const std::string pattern = "*." + extension;
    combined += pattern + ";";
    const FormatEntry* entry = FindInputFormat(extension);
    // An extension without a format entry serves as its own description, so it still gets a filter
    // choice.
    const std::string description = entry ? entry->description : extension;
    bool found = false;
    for (auto& [desc, patterns] : described) {
      if (desc == description) {
        // With extensions a and then b under one description the patterns read *.b;*.a, while the
        // combined entry keeps list order, *.a;*.b.
        patterns = pattern + ";" + patterns;
        found = true;
        break;
      }
    }
    if (!found) described.emplace_back(description, pattern);
  }
  // Drops the last semicolon; pop_back on an empty string is undefined, hence the test.
  if (!combined.empty()) combined.pop_back();
  std::string filter = GetUiText("Dialog", "All Supported Files") + "|" + combined + "|";
  for (const auto& [desc, patterns] : described) filter += desc + "|" + patterns + "|";
  filter += GetUiText("Dialog", "All Files") + " (*.*)|*.*";
  return filter;
}
