// Keys pressed while a drop-down list is open belong to the list: Esc closes the list and nothing
// else, instead of also firing the window's Esc shortcut (which would throw away a whole
// window of edits when the user only meant to put the list away).
#pragma once

// From now on, while any drop-down list or popup is open, Esc goes to it and no window shortcut
// on Esc fires. Calling it again changes nothing.
void KeepEscapeForOpenLists();
