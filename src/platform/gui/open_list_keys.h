// Keys pressed while a drop-down list is open belong to the list: Esc closes the list and nothing
// else, instead of also firing the window's Esc shortcut (which would throw away a whole
// window of edits when the user only meant to put the list away).
#pragma once

// From now on, while any drop-down list or popup is open, Esc goes to it and no window shortcut
// on Esc fires. Calling it again changes nothing.
void KeepEscapeForOpenLists();

// Test drivers: open a combo box's drop-down list as a click on its arrow would; whether it is
// open; press a key (kKey... of window_layer.h) into the open popup as a person would.
bool OpenComboList(int control);
bool IsComboListOpen(int control);
bool PressKeyInOpenPopup(int key);
