// The console face: reads the parameters and runs a conversion or a mode. Ends the process after
// every path that does something; returns only when the desktop face is to start.
#pragma once

int RunCommandLine(int argc, char** argv);
