// The progress record that one worker shares with its starter, and the protocol both follow:
// the starter resets the record and creates the lock, starts the worker, waits for it (console)
// or polls it (desktop), may clear the run flag, and destroys the lock after the worker ended.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

struct ProgressState {
  int32_t itemsProcessed = 0;       // items the worker has begun
  std::string currentItemText;      // conversion: the file being converted
  int64_t previousItemDuration = 0; // ms; >= 1000 after a success, 0 after a failure
  int32_t resultCount = 0;
  // Written only by the starter; the worker reads it without the lock (a stale value delays the
  // stop by one item at most).
  std::atomic<bool> runFlag{false};
};

extern ProgressState gProgress;

// The recursive lock that guards every field of gProgress except the atomic run flag. It exists
// only during a run: the starter creates it before the start and destroys it after the end.
void CreateProgressLock();
void DestroyProgressLock();
bool ProgressLockExists();

// Holds the progress lock for its scope (does nothing when no lock exists).
struct ProgressLockGuard {
  ProgressLockGuard();
  ~ProgressLockGuard();
  ProgressLockGuard(const ProgressLockGuard&) = delete;
  ProgressLockGuard& operator=(const ProgressLockGuard&) = delete;
  bool locked;
};

// The gate before each item: while the starter holds it the worker begins no new item. A worker
// waiting at the gate goes on once it is released, even when it is held again straight after;
// the new hold takes effect at the next gate.
void HoldWorker();
void ReleaseWorker();
// Lets a worker waiting at the gate begin one item and keeps the gate held for the next one
// (release and hold in one step, so the worker cannot slip through the next gate in between).
void StepWorker();
// Ends a hold after the user was asked whether to stop. On stop the run flag is cleared before
// the gate opens, so the worker waiting there cannot begin one more item after the answer.
void ResumeWorker(bool stop);
// Called by the worker before it begins each item: waits while the gate is held and then tells
// whether the run goes on. The run flag is read inside the gate, so an item is begun only when
// no stop was answered before the gate opened.
bool PassWorkerGate();
// How many times a worker of this run has arrived at the gate.
int32_t WorkerGateArrivals();

bool IsRunFlagSet();

using WorkerProc = int (*)(int argument);

enum class WorkerKind {
  Conversion,  // also resets the previous item duration and the result count
  Import,      // import and export: the command that begins them resets the result count
};

// Resets the result count before a command's first import or export.
void ResetProgressResult();

// Resets the record as the kind demands, sets the run flag, creates the lock and starts the worker on a new thread with argument 0. False when a worker still runs.
bool StartWorker(WorkerProc proc, WorkerKind kind);
// True while the started worker's procedure has not returned.
bool IsWorkerRunning();
// Clears the run flag under the lock; the worker ends after the item it has begun.
void StopWorker();
// Releases a hold of the gate, waits for the worker's end, destroys the lock and returns the
// result count. Returns the current result count at once when no worker was started.
int32_t FinishWorker();
// The console's way: start, wait, finish.
int32_t RunWorker(WorkerProc proc, WorkerKind kind);

struct ProgressSnapshot {
  int32_t itemsProcessed = 0;
  std::string currentItemText;
  int64_t previousItemDuration = 0;
  int32_t resultCount = 0;
};
// Reads the record under the lock, for a progress display.
ProgressSnapshot ReadProgress();
