// Files that AddInputFile accepted on any thread, carried to the user-interface thread in the
// order of acceptance. A worker only queues; the rows and the output folder are set by the
// user-interface thread when it drains the queue (DrainAcceptedInputFiles in main_window.h).
#pragma once

#include <string>
#include <vector>

// Any thread: appends the path and, when the queue was empty, calls the wake-up (which must be
// safe to call from any thread).
void QueueAcceptedFile(const std::string& path);
// User-interface thread: takes every queued path, oldest first.
std::vector<std::string> TakeAcceptedFiles();

using AcceptedFilesWake = void (*)();
void SetAcceptedFilesWake(AcceptedFilesWake wake);
