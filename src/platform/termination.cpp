#include "platform/termination.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <thread>

void StartTerminationWatch(TerminationHandler handler) {
  // Output piped into a reader that quits early ("glintrove -h | head -1") must not end the
  // process by signal: the write fails instead and the run ends normally with code 0.
  signal(SIGPIPE, SIG_IGN);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGHUP);
  sigaddset(&set, SIGTERM);
  if (pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0) return;
  std::thread([set, handler] {
    int sig = 0;
    while (sigwait(&set, &sig) != 0) {
    }
    if (handler != nullptr) handler();
    ExitProcessNow(0);
  }).detach();
}

void ExitProcessNow(int code) {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  _exit(code);
}
