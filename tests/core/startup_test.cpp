#include "core/cleanup.h"
#include "core/console_close.h"
#include "core/program_version.h"
#include "core/temporary_file_guard.h"

#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/build_constants.h"
#include "core/icon_maps.h"
#include "support/test_util.h"

namespace {

TEST(StartupTest, FormatVersion) {
  const std::pair<int32_t, const char*> cases[] = {
      {260, "2.6"}, {261, "2.6.1"}, {300, "3.0"}, {305, "3.0.5"}, {199, "1.9.9"}, {1000, "1.0"},
      {1234, "1.2.34"}, {10, "1.0"}, {7, "7"},
  };
  for (const auto& [v, text] : cases) EXPECT_EQ(FormatVersion(v), text) << v;
}

TEST(StartupTest, ProgramTitle) {
  EXPECT_EQ(GetProgramTitle(kProductString, kProgramVersion), "Pellucimorph Glintrove 2.6");
  EXPECT_EQ(GetProgramTitle("X", 261), "X 2.6.1");
}

// CleanupAtExit runs once per process, so each case runs in a child of its own.
int RunInChild(void (*body)()) {
  pid_t pid = fork();
  if (pid == 0) {
    body();
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string gTrace;
void HookA() { gTrace += "A"; }
void HookB() { gTrace += "B"; }
void HookReentrant() {
  gTrace += "R";
  CleanupAtExit();
}

TEST(StartupTest, CleanupHooksRunOnceNewestFirst) {
  int code = RunInChild([] {
    RegisterCleanup(&HookA);
    RegisterCleanup(&HookB);
    RegisterCleanup(&HookA);  // a second registration is ignored
    RegisterCleanup(&HookReentrant);
    CleanupAtExit();
    CleanupAtExit();
    _exit(gTrace == "RBA" ? 0 : 1);
  });
  EXPECT_EQ(code, 0);
}

std::string gMarker;
void WriteMarker() { std::ofstream(gMarker) << "cleaned"; }

// The console's close arrives as SIGHUP or SIGTERM, Ctrl+C as SIGINT: the hooks run and the exit
// code is 0.
TEST(StartupTest, ConsoleCloseRunsCleanupAndExitsWithZero) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    testutil::TempDir dir;
    gMarker = dir.File("marker_" + std::to_string(sig));
    unlink(gMarker.c_str());
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t pid = fork();
    if (pid == 0) {
      signal(sig, SIG_DFL);  // a runner that ignores one must not hide it from the child
      WatchConsoleClose();
      RegisterCleanup(&WriteMarker);
      (void)!write(ready[1], "x", 1);
      for (;;) pause();
    }
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    close(ready[0]), close(ready[1]);
    kill(pid, sig);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << sig;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream in(gMarker);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "cleaned") << sig;
    unlink(gMarker.c_str());
  }
}

// A start under nohup or as a background job inherits the signal ignored. The watcher must leave
// it alone: a signal it blocked would stay pending and end the run after all.
TEST(StartupTest, InheritedIgnoredSignalStaysIgnored) {
  int code = RunInChild([] {
    signal(SIGHUP, SIG_IGN);
    signal(SIGTERM, SIG_DFL);
    WatchConsoleClose();
    sigset_t blocked;
    pthread_sigmask(SIG_BLOCK, nullptr, &blocked);
    _exit(!sigismember(&blocked, SIGHUP) && sigismember(&blocked, SIGTERM) ? 0 : 1);
  });
  EXPECT_EQ(code, 0);
}

TEST(StartupTest, EndProcessRunsCleanupWithExitCodeZero) {
  testutil::TempDir dir;
  gMarker = dir.File("marker_end");
  unlink(gMarker.c_str());
  int code = RunInChild([] {
    RegisterCleanup(&WriteMarker);
    EndProcess();
  });
  EXPECT_EQ(code, 0);
  std::ifstream in(gMarker);
  std::string text;
  in >> text;
  EXPECT_EQ(text, "cleaned");
  unlink(gMarker.c_str());
}

// A file still being written when the process ends is removed; one whose save has finished stays.
TEST(StartupTest, CleanupRemovesOnlyTheTemporaryFileInFlight) {
  testutil::TempDir dir;
  gMarker = dir.File("temp_");
  const std::string inFlight = gMarker + "in_flight";
  const std::string finished = gMarker + "finished";
  int code = RunInChild([] {
    const std::string done = gMarker + "finished";
    const std::string busy = gMarker + "in_flight";
    {
      TemporaryFileGuard guard(done);
      std::ofstream(done) << "saved";
    }
    TemporaryFileGuard guard(busy);
    std::ofstream(busy) << "half";
    EndProcess();
  });
  EXPECT_EQ(code, 0);
  EXPECT_NE(access(inFlight.c_str(), F_OK), 0);
  EXPECT_EQ(access(finished.c_str(), F_OK), 0);
  unlink(finished.c_str());
}

TEST(IconMapsTest, NamesAndSlots) {
  FillIconMaps();
  FillIconMaps();
  ASSERT_EQ(ButtonImageMap.size(), 3u);
  EXPECT_EQ(FindIconSlot(ButtonImageMap, "Convert"), 2);
  EXPECT_EQ(FindIconSlot(ButtonImageMap, "InFolder"), 4);
  ASSERT_EQ(MenuIconMap.size(), 22u);
  ASSERT_EQ(ToolbarIconMap.size(), 22u);
  const std::pair<const char*, int32_t> menu[] = {
      {"New", 5},       {"ImportFiles", 12}, {"SelectAll", 17}, {"CustomConverter", 21},
      {"Help", 22},     {"Email", 25},       {"About", 28},
  };
  for (const auto& [name, slot] : menu) {
    EXPECT_EQ(FindIconSlot(MenuIconMap, name), slot) << name;
    EXPECT_EQ(FindIconSlot(ToolbarIconMap, name), slot + 24) << name;
  }
  for (const IconMapEntry& e : MenuIconMap) {
    EXPECT_GE(e.slot, 5);
    EXPECT_LE(e.slot, 28);
    EXPECT_NE(e.slot, 23);
    EXPECT_NE(e.slot, 24);
  }
  EXPECT_EQ(FindIconSlot(MenuIconMap, "new"), -1);  // names compare exactly
  EXPECT_EQ(FindIconSlot(ButtonImageMap, "New"), -1);
}

}  // namespace
