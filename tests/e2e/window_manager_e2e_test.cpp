// The real binary on an X server with a window manager (Xvfb and openbox, started and ended by
// the test): what only a real desktop shows, the main window's place across starts and the
// window icon.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/program_run.h"
#include "support/test_util.h"

namespace fs = std::filesystem;

namespace {

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;

// Starts path with args and env in the background; standard input from /dev/null, the output
// appended to logPath. keepFd, when not -1, reaches the child as file descriptor 3.
pid_t Spawn(const std::string& path, std::vector<std::string> args,
            const std::vector<std::string>& env, const std::string& logPath, int keepFd = -1) {
  args.insert(args.begin(), path);
  std::vector<char*> argv = testutil::CStrings(args);
  std::vector<char*> envp = testutil::CStrings(env);
  const pid_t pid = fork();
  if (pid == 0) {
    const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    const int none = open("/dev/null", O_RDONLY);
    dup2(none, 0), dup2(log, 1), dup2(log, 2);
    if (keepFd != -1) dup2(keepFd, 3);
    execve(path.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  return pid;
}

// Exit code, -1 when it has not ended within the time (it is left running then).
int WaitForExit(pid_t pid, int seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return -1;
}

void Stop(pid_t& pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  if (WaitForExit(pid, 10) < 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  pid = -1;
}

// Polls until done() holds; false after the time-out.
bool WaitUntil(const std::function<bool()>& done, int seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// The value of key in group [group] of an INI file, empty when it is not there.
std::string IniValue(const std::string& text, const std::string& group, const std::string& key) {
  std::istringstream in(text);
  std::string line;
  bool inGroup = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line.front() == '[') {
      inGroup = line == "[" + group + "]";
    } else if (inGroup && line.rfind(key + " = ", 0) == 0) {
      return line.substr(key.size() + 3);
    }
  }
  return {};
}

class WindowManagerE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = temp_.path();
    for (const char* tool : {"/usr/bin/Xvfb", "/usr/bin/openbox", "/usr/bin/xdotool",
                             "/usr/bin/xprop", "/usr/bin/timeout"}) {
      ASSERT_TRUE(fs::exists(tool)) << tool << " is missing: scripts/install-deps.sh installs it";
    }
    fs::create_directories(root_ + "home");
    fs::create_directories(root_ + "run");
    chmod((root_ + "run").c_str(), 0700);

    // Xvfb picks a free display itself and writes its number to the descriptor it is given.
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const std::string screen =
        std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24";
    xvfb_ = Spawn("/usr/bin/Xvfb", {"-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp"},
                  {"PATH=/usr/bin:/bin"}, root_ + "xvfb.log", pipeFds[1]);
    close(pipeFds[1]);
    std::string number;
    char c = 0;
    while (read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
    close(pipeFds[0]);
    ASSERT_FALSE(number.empty()) << testutil::ReadFileText(root_ + "xvfb.log");
    display_ = ":" + number;

    openbox_ = Spawn("/usr/bin/openbox", {}, ToolEnvironment(), root_ + "openbox.log");
    // A window manager announces itself on the root window once it manages the screen.
    ASSERT_TRUE(WaitUntil(
        [&] {
          return X("/usr/bin/xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).find("window id") !=
                 std::string::npos;
        },
        20))
        << testutil::ReadFileText(root_ + "openbox.log");
  }

  void TearDown() override {
    Stop(program_);
    Stop(openbox_);
    Stop(xvfb_);
  }

  std::vector<std::string> ToolEnvironment() const {
    return {"PATH=/usr/bin:/bin", "DISPLAY=" + display_, "HOME=" + root_ + "home"};
  }

  // Standard output of an X tool, which gets at most 20 seconds.
  std::string X(const std::string& tool, std::vector<std::string> args) const {
    args.insert(args.begin(), {"20", tool});
    return testutil::RunProgram("/usr/bin/timeout", args, ToolEnvironment()).out;
  }

  // Starts the desktop face and waits until the window manager has framed its main window; the
  // window's id, empty when none appeared.
  std::string StartProgram() {
    program_ = Spawn(GLINTROVE_BINARY, {},
                     {"HOME=" + root_ + "home", "XDG_RUNTIME_DIR=" + root_ + "run",
                      "PATH=/usr/bin:/bin", "TMPDIR=" + root_, "DISPLAY=" + display_},
                     root_ + "program.log");
    std::string window;
    WaitUntil(
        [&] {
          std::istringstream found(
              X("/usr/bin/xdotool", {"search", "--onlyvisible", "--pid", std::to_string(program_)}));
          std::string id;
          while (found >> id) {
            if (X("/usr/bin/xprop", {"-id", id, "_NET_FRAME_EXTENTS"}).find(" = ") !=
                std::string::npos) {
              window = id;
              return true;
            }
          }
          return false;
        },
        30);
    return window;
  }

  struct Frame {
    int x = 0, y = 0, w = 0, h = 0;
    bool known = false;
  };
  // The outer frame of a window as the window manager drew it: the client's place and size
  // widened by the frame extents the manager announces.
  Frame FrameOf(const std::string& window) const {
    Frame f;
    std::istringstream info(X("/usr/bin/xwininfo", {"-id", window}));
    std::string line;
    auto value = [&](const char* key, int& out) {
      const size_t at = line.find(key);
      if (at != std::string::npos) out = std::stoi(line.substr(at + std::string(key).size()));
    };
    while (std::getline(info, line)) {
      value("Absolute upper-left X:", f.x);
      value("Absolute upper-left Y:", f.y);
      value("Width:", f.w);
      value("Height:", f.h);
    }
    const std::string extents = X("/usr/bin/xprop", {"-id", window, "_NET_FRAME_EXTENTS"});
    const size_t at = extents.find(" = ");
    if (at == std::string::npos || f.w == 0) return f;
    int left = 0, right = 0, top = 0, bottom = 0;
    if (std::sscanf(extents.c_str() + at + 3, "%d, %d, %d, %d", &left, &right, &top, &bottom) != 4) return f;
    f.x -= left;
    f.y -= top;
    f.w += left + right;
    f.h += top + bottom;
    f.known = true;
    return f;
  }

  // What the program and the servers printed, and whether the program still runs: what a
  // missing window is read from.
  std::string StartReport() const {
    const bool running = program_ > 0 && kill(program_, 0) == 0;
    return std::string("program ") + (running ? "still running" : "ended") + "; its output:\n" +
           testutil::ReadFileText(root_ + "program.log") + "\nopenbox:\n" +
           testutil::ReadFileText(root_ + "openbox.log") + "\nXvfb:\n" +
           testutil::ReadFileText(root_ + "xvfb.log") + "\nclients:\n" +
           X("/usr/bin/xdotool", {"search", "--onlyvisible", "--name", "."});
  }

  std::string Config() const {
    return testutil::ReadFileText(root_ + "home/.config/Pellucimorph/glintrove/config.ini");
  }

  testutil::TempDir temp_;
  std::string root_;
  std::string display_;
  pid_t xvfb_ = -1;
  pid_t openbox_ = -1;
  pid_t program_ = -1;
};

TEST_F(WindowManagerE2eTest, MainWindowKeepsItsPlaceAcrossStartsAndCarriesTheProgramIcon) {
  std::vector<std::pair<std::string, std::string>> stored;
  for (int start = 1; start <= 4; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    const std::string window = StartProgram();
    ASSERT_FALSE(window.empty()) << StartReport();

    // openbox gives every client a 48-pixel stand-in icon of its own: the smaller sizes are ours.
    const std::string icon = X("/usr/bin/xprop", {"-id", window, "_NET_WM_ICON"});
    EXPECT_NE(icon.find("Icon (16 x 16)"), std::string::npos) << icon.substr(0, 200);
    EXPECT_NE(icon.find("Icon (32 x 32)"), std::string::npos) << icon.substr(0, 200);

    X("/usr/bin/xdotool", {"windowactivate", "--sync", window, "key", "alt+x"});
    const int code = WaitForExit(program_, 30);
    ASSERT_EQ(code, 0) << testutil::ReadFileText(root_ + "program.log");
    program_ = -1;
    const std::string config = Config();
    stored.emplace_back(IniValue(config, "Window", "X"), IniValue(config, "Window", "Y"));
  }
  // The first start opens centred on the screen; no start that moves nothing moves the window.
  EXPECT_EQ(stored[0].first, std::to_string((kScreenWidth - 510) / 2));
  EXPECT_EQ(stored[0].second, std::to_string((kScreenHeight - 330) / 2));
  for (size_t i = 1; i < stored.size(); ++i) {
    EXPECT_EQ(stored[i], stored[0]) << "after start " << i + 1;
  }
}

TEST_F(WindowManagerE2eTest, AMessageBoxCentresItsFrameOnTheMainWindowsFrame) {
  const std::string main = StartProgram();
  ASSERT_FALSE(main.empty()) << StartReport();
  const Frame owner = FrameOf(main);
  ASSERT_TRUE(owner.known);

  // Convert with an empty file list warns in a message box over the main window.
  X("/usr/bin/xdotool", {"windowactivate", "--sync", main, "key", "F5"});
  Frame box;
  const bool centred = WaitUntil(
      [&] {
        std::istringstream found(
            X("/usr/bin/xdotool", {"search", "--onlyvisible", "--pid", std::to_string(program_)}));
        std::string id;
        while (found >> id) {
          if (id == main) continue;
          box = FrameOf(id);
          if (box.known && std::abs(2 * box.x + box.w - 2 * owner.x - owner.w) <= 4 &&
              std::abs(2 * box.y + box.h - 2 * owner.y - owner.h) <= 4) {
            return true;
          }
        }
        return false;
      },
      20);
  EXPECT_TRUE(centred) << "box frame " << box.x << "," << box.y << " " << box.w << "x" << box.h
                       << ", main frame " << owner.x << "," << owner.y << " " << owner.w << "x"
                       << owner.h;

  X("/usr/bin/xdotool", {"key", "Return"});
  X("/usr/bin/xdotool", {"windowactivate", "--sync", main, "key", "alt+x"});
  EXPECT_EQ(WaitForExit(program_, 30), 0) << testutil::ReadFileText(root_ + "program.log");
  program_ = -1;
}

}  // namespace
