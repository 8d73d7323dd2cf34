// The "-T" mode: two JPEG pictures of the main window filled with sample rows, one at full size
// and one 180 pixels wide.
#pragma once

#include <string>

// The "-T" start once the window system is up: the built-in pictures and the chosen theme's, then
// the screenshots. The caller ends the process without saving settings.
void RunScreenshotMode(const std::string& folder);

// Writes folder/glintrove1.jpg and folder/glintrove1x.jpg (folder empty: the program folder);
// returns 0. A folder that does not exist, or a window that gives no picture, writes nothing.
int MakeScreenshots(const std::string& folder);

// The small picture's height for a w x h window: 180 / (w / h), rounded half away from zero;
// 0 when either side is not positive.
int SmallScreenshotHeight(int width, int height);
