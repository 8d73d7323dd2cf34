// Size of the primary display. There is none until the desktop face starts and installs a source.
#pragma once

using DisplaySizeSource = bool (*)(int& width, int& height);

void SetDisplaySizeSource(DisplaySizeSource source);
bool GetPrimaryDisplaySize(int& width, int& height);
