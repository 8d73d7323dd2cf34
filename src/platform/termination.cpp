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
  // Ctrl+C is one more way out, and every way out cleans up and ends with code 0. A signal the
  // start inherited as ignored (nohup, a background job) stays ignored: a blocked signal is kept
  // pending even when ignored, so watching it would end the run after all.
  sigset_t set;
  sigemptyset(&set);
  for (int sig : {SIGHUP, SIGTERM, SIGINT}) {
    struct sigaction current {};
    if (sigaction(sig, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
    sigaddset(&set, sig);
  }
  if (sigisemptyset(&set)) return;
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
