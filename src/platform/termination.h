// Ending the process: the console's close (SIGHUP, SIGTERM), Ctrl+C (SIGINT) and the final exit.
#pragma once

using TerminationHandler = void (*)();

// Blocks SIGHUP, SIGTERM and SIGINT in the calling thread and starts a watcher thread that waits for
// them and calls the handler in ordinary thread context, so the handler may lock, join and free
// as any code can. Call it on the main thread before any other thread starts (threads inherit
// the mask). The handler is expected to end the process.
void StartTerminationWatch(TerminationHandler handler);

// Flushes standard output and error and ends the process at once with the code, without running
// static destructors (a worker thread may still be alive).
[[noreturn]] void ExitProcessNow(int code);
