#include "app/accepted_files.h"

#include <atomic>
#include <mutex>

namespace {

std::mutex gQueueLock;
std::vector<std::string> gQueue;
std::atomic<AcceptedFilesWake> gWake{nullptr};

}  // namespace

void QueueAcceptedFile(const std::string& path) {
  bool wasEmpty = false;
  {
    std::lock_guard<std::mutex> guard(gQueueLock);
    wasEmpty = gQueue.empty();
    gQueue.push_back(path);
  }
  // One wake-up per batch: the drain takes everything queued up to then, and a path queued after
  // the drain took the queue finds it empty and wakes again.
  if (wasEmpty) {
    if (AcceptedFilesWake wake = gWake.load()) wake();
  }
}

std::vector<std::string> TakeAcceptedFiles() {
  std::vector<std::string> taken;
  std::lock_guard<std::mutex> guard(gQueueLock);
  taken.swap(gQueue);
  return taken;
}

void SetAcceptedFilesWake(AcceptedFilesWake wake) { gWake.store(wake); }
