#include "cli/command_line.h"

int RunCommandLine(int /*argc*/, char** /*argv*/) { return 0; }
