#include "core/console_close.h"

#include "core/cleanup.h"
#include "platform/termination.h"

void WatchConsoleClose() { StartTerminationWatch(&CleanupAtExit); }
