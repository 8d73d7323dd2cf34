// Drivers that act as the user would, for the tests: they go through the real widgets, so the
// same events reach the program. Each refuses (returns false) when the control or window does not
// exist, or when the control, its window or an ancestor is disabled or hidden. They live in a
// library only the tests link; the shipped window layer holds none of them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gui/window_layer.h"

bool ClickControl(int control);                   // buttons, check boxes, hyperlinks
// Types text at the end of a text or spin field (each character as a key press).
bool TypeText(int control, const std::string& text);
// Replaces the field's whole text as a user selecting all and typing would.
bool ReplaceText(int control, const std::string& text);
bool ChooseItem(int control, int index);          // combo box, report list (only that row), tree
bool ChooseMoreItems(int control, int index);     // report list: adds a row to the selection
bool RightClickRow(int control, int row);         // report list
bool DoubleClickControl(int control, int row = -1);  // report list: -1 = the empty area
bool MoveSlider(int control, int value);
bool ClickSpinArrow(int control, bool up);
bool PickDate(int control, int64_t dateValue);
bool PressKey(int window, int key);               // into the window's focused control
bool ChooseMenuItem(int window, int id);          // a menu bar item of the window
bool ChoosePopupItem(int menu, int id);           // an item of the popup menu last shown
bool ClickToolbarButton(int toolbar, int id);
bool DropFiles(int window, const std::vector<std::string>& paths);
bool ResizeWindowAsUser(int window, int w, int h);
bool CloseWindowAsUser(int window);               // the close box
// Whether the popup menu was shown since the last call (tests of right clicks).
bool TakePopupShown(int& menu);

// Opens a combo box's drop-down list as a click on its arrow would; whether it is open; a key
// (kKey... of window_layer.h) pressed into the open popup as a person would.
bool OpenComboList(int control);
bool IsComboListOpen(int control);
bool PressKeyInOpenPopup(int key);
