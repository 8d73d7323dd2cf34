// The gate a worker passes before each item and the stop answer given while it is held.
#include "core/progress_state.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

int gBegun = 0;

int TenItemWorker(int) {
  for (int i = 0; i < 10; ++i) {
    if (!PassWorkerGate()) break;
    ++gBegun;
    ProgressLockGuard guard;
    gProgress.itemsProcessed = gBegun;
  }
  ProgressLockGuard guard;
  gProgress.resultCount = gBegun;
  return 0;
}

void WaitForArrivals(int n) {
  while (WorkerGateArrivals() < n) usleep(200);
}

TEST(WorkerGateTest, YesWhileHeldBeginsNoFurtherItem) {
  // Many runs, because a release before the stop lets the worker slip through only now and then.
  for (int run = 0; run < 200; ++run) {
    gBegun = 0;
    HoldWorker();
    ASSERT_TRUE(StartWorker(TenItemWorker, WorkerKind::Conversion));
    WaitForArrivals(1);
    StepWorker();
    WaitForArrivals(2);
    StepWorker();
    WaitForArrivals(3);  // two items begun, the third waits at the gate
    ResumeWorker(true);
    ASSERT_EQ(FinishWorker(), 2) << "run " << run;
    ASSERT_EQ(gBegun, 2);
    ASSERT_FALSE(ProgressLockExists());
  }
}

TEST(WorkerGateTest, NoWhileHeldLetsTheRunGoOn) {
  gBegun = 0;
  HoldWorker();
  ASSERT_TRUE(StartWorker(TenItemWorker, WorkerKind::Conversion));
  WaitForArrivals(1);
  StepWorker();
  WaitForArrivals(2);
  ResumeWorker(false);
  EXPECT_EQ(FinishWorker(), 10);
  EXPECT_TRUE(IsRunFlagSet());
}

}  // namespace
