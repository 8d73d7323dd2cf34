// The console's close and Ctrl+C as a clean way out.
#pragma once

// Lets the console's close (SIGHUP, SIGTERM) and Ctrl+C (SIGINT) run CleanupAtExit and end with
// exit code 0. Call first thing in Main, before any thread starts.
void WatchConsoleClose();
