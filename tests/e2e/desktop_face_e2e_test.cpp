// The real binary with the desktop module: start and end of the desktop face, the single
// instance and no display.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/program_run.h"
#include "support/test_util.h"

namespace fs = std::filesystem;

namespace {

// The output goes to files rather than pipes, so a long-running child never blocks on a reader and
// its text can be read at any time, even after it has ended.
struct Child {
  pid_t pid = -1;
  std::string outPath;
  std::string errPath;
};

class DesktopFaceE2eTest : public ::testing::Test {
 protected:
  // Paths are built as root_ plus a name with no separator between them, so path() has to end in a
  // slash for them to lie inside the folder.
  void SetUp() override {
    root_ = temp_.path();
    fs::create_directories(root_ + "home");
    fs::create_directories(root_ + "run");
    chmod((root_ + "run").c_str(), 0700);
  }

  // Without display, neither a display variable nor a Qt platform is set. With it, Qt's
  // "offscreen" platform lets the desktop face run on a machine that has no screen.
  std::vector<std::string> Environment(bool display) const {
    std::vector<std::string> env{"HOME=" + root_ + "home", "XDG_RUNTIME_DIR=" + root_ + "run",
                                 "PATH=/usr/bin:/bin", "TMPDIR=" + root_};
    if (display) env.push_back("QT_QPA_PLATFORM=offscreen");
    return env;
  }

  Child Start(std::vector<std::string> args, std::vector<std::string> env) {
    // Numbers the output files, out1 and out1err, then out2 and so on, so that two children of one
    // test keep their texts apart.
    static int counter = 0;
    Child c;
    c.outPath = root_ + "out" + std::to_string(++counter);
    c.errPath = c.outPath + "err";
    args.insert(args.begin(), GLINTROVE_BINARY);
    c.pid = fork();
    if (c.pid == 0) {
      int o = open(c.outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      int e = open(c.errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      int n = open("/dev/null", O_RDONLY);
      dup2(n, 0), dup2(o, 1), dup2(e, 2);
      execve(GLINTROVE_BINARY, testutil::CStrings(args).data(), testutil::CStrings(env).data());
      _exit(127);
    }
    return c;
  }

  // Exit code, or -1 when the child has not ended within the time.
  static int WaitFor(const Child& c, int seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
      const pid_t done = waitpid(c.pid, &status, WNOHANG);
      // A death by signal becomes 128 plus its number, 143 for SIGTERM. The child is reaped here,
      // so it must not be killed or waited for afterwards.
      if (done == c.pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }

  // Only for a child not yet reaped. SIGKILL cannot be caught, so the blocking wait does return.
  static void Kill(const Child& c) {
    kill(c.pid, SIGKILL);
    waitpid(c.pid, nullptr, 0);
  }

  // Lies below HOME because this environment sets no XDG_CONFIG_HOME.
  std::string ConfigPath() const { return root_ + "home/.config/Pellucimorph/glintrove/config.ini"; }

  // Waits until the desktop face has read its settings (the settings folder exists then).
  bool WaitUntilStarted(const Child& c) const {
    // Up to 250 rounds of 20 ms, about 5 seconds. A child that ends early is reaped and gives
    // false at once.
    for (int i = 0; i < 250; ++i) {
      if (fs::exists(root_ + "home/.config/Pellucimorph/glintrove")) {
        // The folder appears while the start is still going on; the margin lets it get further
        // before a second start or a signal arrives.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return true;
      }
      int status = 0;
      if (waitpid(c.pid, &status, WNOHANG) == c.pid) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  testutil::TempDir temp_;
  std::string root_;
};

TEST_F(DesktopFaceE2eTest, StartsAndEndsWithCodeZeroOnTermination) {
  Child first = Start({}, Environment(true));
  ASSERT_TRUE(WaitUntilStarted(first)) << testutil::ReadFileText(first.errPath);
  EXPECT_EQ(WaitFor(first, 0), -1);

  // A second start while the first runs ends at once, silently.
  Child second = Start({}, Environment(true));
  EXPECT_EQ(WaitFor(second, 10), 0);
  EXPECT_EQ(testutil::ReadFileText(second.outPath), "");
  EXPECT_EQ(testutil::ReadFileText(second.errPath), "");

  kill(first.pid, SIGTERM);
  const int code = WaitFor(first, 10);
  // A program that ignored the signal is removed so that it does not outlive the test. The code
  // stays -1, so the check below still fails.
  if (code < 0) Kill(first);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(testutil::ReadFileText(first.outPath), "");
}

TEST_F(DesktopFaceE2eTest, WithoutDisplayOneLineAndCodeZero) {
  Child c = Start({}, Environment(false));
  const int code = WaitFor(c, 20);
  if (code < 0) Kill(c);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(testutil::ReadFileText(c.outPath), "");
  const std::string err = testutil::ReadFileText(c.errPath);
  EXPECT_FALSE(err.empty());
  // The first newline is also the last character, so there is exactly one line. Empty text would
  // pass this comparison, since npos equals 0 - 1 in unsigned arithmetic, which is why the check
  // above is needed.
  EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
  EXPECT_FALSE(fs::exists(ConfigPath()));
}

}  // namespace
