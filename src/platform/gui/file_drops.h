// Files dropped onto a window as the list the drop delivered. The layer's drop event carries the
// names joined by line feeds, but a Linux file name may itself hold a line feed, so the list is
// kept beside the event for the program to take.
#pragma once

#include <string>
#include <vector>

#include "platform/gui/window_layer.h"

// Starts keeping the list of every file drop onto the window (call once after it is opened).
void KeepDroppedFileLists(int window);
// The local files of the drop that raised the event, exact bytes, in the order dropped; entries
// that are not local files are left out. Empty when the event is no drop seen by the keeper.
std::vector<std::string> DroppedFiles(const WindowEvent& event);
