// The selection of a report list as a whole: reading and selecting every row one call at a time
// costs a selection range per row, which turns thousands of rows into seconds.
#pragma once

#include <vector>

// The selected rows of a report list, in list order.
std::vector<int> SelectedListRows(int control);
// Selects every row of a report list (raises no event).
void SelectAllListRows(int control);
// Leaves the copy key to the program's own shortcut: a report list would otherwise copy the text
// of its current row itself, whether that row is selected or not, and as Qt shows it rather than
// the row's exact bytes.
void LeaveCopyKeyToProgram(int control);
