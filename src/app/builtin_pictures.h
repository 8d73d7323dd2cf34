// The program's own icon, from the pictures stored in the program.
#pragma once

// Gives every window of the program the icon the desktop icons are drawn from (the Convert
// picture). A theme does not change it. Returns false when that picture cannot be decoded.
bool SetBuiltinProgramIcon();
