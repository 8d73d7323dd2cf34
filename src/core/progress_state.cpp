/*
 * Runs one worker procedure at a time on its own thread while the starter holds, steps, stops and
 * polls it. A run goes from StartWorker through the worker's PassWorkerGate calls to FinishWorker,
 * which has to come before the next StartWorker can succeed. The progress record is guarded by
 * gLock, created and destroyed with the run; the gate has its own mutex, which outlasts runs.
 */
#include "core/progress_state.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

ProgressState gProgress;

namespace {

std::unique_ptr<std::recursive_mutex> gLock;

struct Gate {
  std::mutex mutex;
  std::condition_variable released;
  bool held = false;
  // A waiter compares this with the value it saw on arrival: having arrived at 3, it goes on at 4
  // even if held is true again by the time it wakes.
  uint64_t releases = 0;
  int32_t arrivals = 0;
} gGate;

std::thread gWorker;
std::atomic<bool> gWorkerRunning{false};

}  // namespace

void CreateProgressLock() { gLock = std::make_unique<std::recursive_mutex>(); }
void DestroyProgressLock() { gLock.reset(); }
bool ProgressLockExists() { return gLock != nullptr; }

// Remembers what it found, so that the destructor unlocks only a lock this constructor took.
ProgressLockGuard::ProgressLockGuard() : locked(gLock != nullptr) {
  if (locked) gLock->lock();
}

ProgressLockGuard::~ProgressLockGuard() {
  if (locked) gLock->unlock();
}

void HoldWorker() {
  std::lock_guard<std::mutex> lock(gGate.mutex);
  gGate.held = true;
}

void ReleaseWorker() {
  {
    std::lock_guard<std::mutex> lock(gGate.mutex);
    gGate.held = false;
    ++gGate.releases;
  }
  gGate.released.notify_all();
}

void StepWorker() {
  {
    std::lock_guard<std::mutex> lock(gGate.mutex);
    gGate.held = true;
    ++gGate.releases;
  }
  gGate.released.notify_all();
}

void ResumeWorker(bool stop) {
  if (stop) StopWorker();
  ReleaseWorker();
}

bool PassWorkerGate() {
  std::unique_lock<std::mutex> lock(gGate.mutex);
  ++gGate.arrivals;
  uint64_t seen = gGate.releases;
  gGate.released.wait(lock, [seen] { return !gGate.held || gGate.releases != seen; });
  return IsRunFlagSet();
}

int32_t WorkerGateArrivals() {
  std::lock_guard<std::mutex> lock(gGate.mutex);
  return gGate.arrivals;
}

bool IsRunFlagSet() { return gProgress.runFlag.load(std::memory_order_relaxed); }

void ResetProgressResult() {
  ProgressLockGuard guard;
  gProgress.resultCount = 0;
}

bool StartWorker(WorkerProc proc, WorkerKind kind) {
  // A worker that has returned but was not joined blocks a start too: assigning over a joinable
  // std::thread terminates the program.
  if (gWorkerRunning.load() || gWorker.joinable()) return false;
  gProgress.itemsProcessed = 0;
  gProgress.currentItemText.clear();
  if (kind == WorkerKind::Conversion) {
    gProgress.previousItemDuration = 0;
    gProgress.resultCount = 0;
  }
  gProgress.runFlag.store(true);
  {
    std::lock_guard<std::mutex> lock(gGate.mutex);
    gGate.arrivals = 0;
  }
  CreateProgressLock();
  // Set before the thread exists; set later, it could overwrite the false stored by a procedure
  // that returns at once.
  gWorkerRunning.store(true);
  gWorker = std::thread([proc] {
    proc(0);
    gWorkerRunning.store(false);
  });
  return true;
}

bool IsWorkerRunning() { return gWorkerRunning.load(); }

void StopWorker() {
  ProgressLockGuard guard;
  gProgress.runFlag.store(false);
}

int32_t FinishWorker() {
  // A held worker never reaches its end, and a hold left over must not stop the next worker at
  // its first item.
  ReleaseWorker();
  if (gWorker.joinable()) gWorker.join();
  int32_t result;
  {
    // The block ends this guard before DestroyProgressLock; otherwise its destructor would unlock
    // a destroyed mutex.
    ProgressLockGuard guard;
    result = gProgress.resultCount;
  }
  DestroyProgressLock();
  return result;
}

int32_t RunWorker(WorkerProc proc, WorkerKind kind) {
  if (!StartWorker(proc, kind)) return -1;
  return FinishWorker();
}

ProgressSnapshot ReadProgress() {
  ProgressLockGuard guard;
  ProgressSnapshot s;
  s.itemsProcessed = gProgress.itemsProcessed;
  s.currentItemText = gProgress.currentItemText;
  s.previousItemDuration = gProgress.previousItemDuration;
  s.resultCount = gProgress.resultCount;
  return s;
}
