// Two real processes: a holder of the instance lock, and the glintrove binary started beside it.

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/build_constants.h"
#include "core/program_version.h"
#include "platform/single_instance.h"
#include "support/program_run.h"
#include "support/test_util.h"

namespace fs = std::filesystem;

namespace {

struct RunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs the binary with exactly the given environment and collects its output.
RunResult RunGlintrove(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  const testutil::ProgramRun run = testutil::RunProgram(GLINTROVE_BINARY, args, env);
  return {run.signal != 0 ? 128 + run.signal : run.exitCode, run.out, run.err};
}

// A separate process that takes the instance lock with the given runtime folder and keeps it
// until told to let go.
class LockHolder {
 public:
  explicit LockHolder(const std::string& runtimeDir) {
    int ready[2], quit[2];
    EXPECT_EQ(pipe(ready), 0);
    EXPECT_EQ(pipe(quit), 0);
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]), close(quit[1]);
      setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
      int handle = AcquireInstanceLock(GetProgramTitle(kProductString, kProgramVersion));
      char ok = handle >= 0 ? '1' : '0';
      (void)!write(ready[1], &ok, 1);
      char c;
      (void)!read(quit[0], &c, 1);
      _exit(0);
    }
    close(ready[1]), close(quit[0]);
    quit_ = quit[1];
    char ok = 0;
    EXPECT_EQ(read(ready[0], &ok, 1), 1);
    close(ready[0]);
    held_ = ok == '1';
  }
  ~LockHolder() { Stop(); }
  bool held() const { return held_; }
  void Stop() {
    if (pid_ <= 0) return;
    close(quit_);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int quit_ = -1;
  bool held_ = false;
};

class SingleInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime_ = root_ + "/run";
    home_ = root_ + "/home";
    fs::create_directories(runtime_);
    fs::create_directories(home_);
    chmod(runtime_.c_str(), 0700);
  }

  std::vector<std::string> Env(bool withRuntime) const {
    std::vector<std::string> env{"HOME=" + home_, "PATH=/usr/bin:/bin", "TMPDIR=" + root_};
    if (withRuntime) env.push_back("XDG_RUNTIME_DIR=" + runtime_);
    return env;
  }

  testutil::TempDir temp_;
  const std::string root_ = temp_.path().substr(0, temp_.path().size() - 1);
  std::string runtime_, home_;
};

// These runs have no display: the desktop start gets past the lock and ends with this line.
const char kDesktopLine[] = "cannot open the display";

TEST_F(SingleInstanceTest, SecondProcessEndsSilentlyWhileTheLockIsHeld) {
  LockHolder holder(runtime_);
  ASSERT_TRUE(holder.held());
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, std::vector<std::string>{"-v"},
        std::vector<std::string>{"-i", "/nonexistent.ico", "-o", "/tmp/", "-c", "png"}}) {
    RunResult r = RunGlintrove(args, Env(true));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
  }
  holder.Stop();
  // Once the holder has ended the same start gets past the lock.
  RunResult r = RunGlintrove({}, Env(true));
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.err.find(kDesktopLine), std::string::npos) << r.err;
}

TEST_F(SingleInstanceTest, SeparateRuntimeFoldersDoNotClash) {
  fs::create_directories(root_ + "/elsewhere");
  LockHolder holder(root_ + "/elsewhere");
  ASSERT_TRUE(holder.held());
  RunResult r = RunGlintrove({}, Env(true));
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.err.find(kDesktopLine), std::string::npos) << r.err;
}

TEST_F(SingleInstanceTest, LockFileIsNamedAfterTheTitle) {
  std::string title = GetProgramTitle(kProductString, kProgramVersion);
  RunResult r = RunGlintrove({}, Env(true));
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(fs::exists(runtime_ + "/" + title + ".lock"));

  // Without a runtime folder the lock goes to the temp folder with the user id in its name.
  r = RunGlintrove({}, Env(false));
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(fs::exists(root_ + "/" + title + "-" + std::to_string(getuid()) + ".lock"));
}

TEST_F(SingleInstanceTest, UnusableRuntimeFolderFallsBackToTheTempFolder) {
  std::vector<std::string> env{"HOME=" + home_, "PATH=/usr/bin:/bin", "TMPDIR=" + root_,
                               "XDG_RUNTIME_DIR=" + root_ + "/missing"};
  RunResult r = RunGlintrove({}, env);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.err.find(kDesktopLine), std::string::npos) << r.err;
}

}  // namespace
