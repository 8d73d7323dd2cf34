// The console run: checks the input, the output folder, the conversion type and the values that
// can stop a run, imports, converts on the worker and prints status lines and counts.
#pragma once

#include <cstdint>

// Always 0. Every refused input or value prints one "Error: " line and ends the run there.
int RunCommandLineConversion(uint8_t quiet);
