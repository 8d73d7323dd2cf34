// The recent output folders: one TAB-separated setting, newest first, shown in the main window's
// output-folder box.
#pragma once

#include <string>
#include <vector>

// Entry index (from 0) of "Recent Out Folders", trimmed of blanks; empty when there is no such
// field.
std::string GetRecentOutFolder(int index);
// Puts the folder first; an entry that differs only in letter case is dropped, empty entries
// vanish and the list keeps at most "Out Folders Number" entries. False, with no change, for an
// empty folder.
bool AddRecentOutputFolder(const std::string& folder);

// What the output-folder box shows for a stored list: the first `count` entries that are not
// empty, and the item to select (the one equal to `current`, byte for byte, else 0).
struct OutputFolderItems {
  std::vector<std::string> items;
  int selected = 0;
};
OutputFolderItems ListOutputFolderItems(const std::string& stored, int count,
                                        const std::string& current);
