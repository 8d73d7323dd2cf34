// The parts of the file-list commands that are plain data: what Copy puts on the clipboard, which
// row Delete leaves selected, and the open dialog's filter.
#pragma once

#include <string>
#include <vector>

// The paths in list order separated by LF, without a final line break.
std::string JoinClipboardText(const std::vector<std::string>& paths);

// The row to select after the selected rows were removed one by one, `lastRemoved` being the index
// the last of them had when it went and `rowsLeft` the rows that remain: the row now at that
// index, or the one before it when the removed rows were at the end; -1 when the list is empty.
int RowToSelectAfterDelete(int lastRemoved, int rowsLeft);

// The input files' filter as "desc|patterns|desc|patterns|...": every supported pattern first,
// then one entry per description of the accepted extensions, then every file.
std::string BuildInputFileFilter();
