// What Qt loads the first time a window shows a menu bar, tool bars and text.
#pragma once

// Has Qt load, ahead of the first window, what it otherwise loads the first time a window lays
// out its menu bar: the style's polish, its standard icons (and with them the image format
// plugins) and the fonts. Touches no window, control or image slot of the program, so the
// program may fill the slots on another thread meanwhile. Needs the window system started.
void PrepareFirstWindow();
