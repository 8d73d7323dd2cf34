// Times how long two programs take from their start to their first top-level window mapped on the
// X display in $DISPLAY, started in turn (A B A B ...) so that a drift of the machine's speed
// touches both alike. Meant for a display without a window manager: there the program's own map
// request is the map. Each program is killed once its window is mapped.
//
//   bench_window_start <runs> <command A> [args...] --vs <command B> [args...]
//
// Prints min, median and max milliseconds of each and the median of the pairwise ratios A/B.
#include <spawn.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <xcb/xcb.h>

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

double NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The processor time every thread of the process has used so far, from the scheduler's own count.
double CpuMs(pid_t pid) {
  const std::string folder = "/proc/" + std::to_string(pid) + "/task";
  DIR* tasks = opendir(folder.c_str());
  if (tasks == nullptr) return 0;
  double ns = 0;
  while (const dirent* task = readdir(tasks)) {
    if (task->d_name[0] == '.') continue;
    FILE* f = std::fopen((folder + "/" + task->d_name + "/schedstat").c_str(), "r");
    if (f == nullptr) continue;
    unsigned long long run = 0;
    if (std::fscanf(f, "%llu", &run) == 1) ns += static_cast<double>(run);
    std::fclose(f);
  }
  closedir(tasks);
  return ns / 1e6;
}

struct Start {
  double wallMs = -1;  // negative: the program could not start or ended before it mapped a window
  double cpuMs = 0;
};

Start TimeOneStart(xcb_connection_t* x, char** command) {
  Start result;
  const double start = NowMs();
  pid_t pid = 0;
  if (posix_spawnp(&pid, command[0], nullptr, nullptr, command, environ) != 0) return result;
  double& mapped = result.wallMs;
  const int fd = xcb_get_file_descriptor(x);
  while (mapped < 0) {
    xcb_generic_event_t* event = xcb_poll_for_event(x);
    if (event == nullptr) {
      if (xcb_connection_has_error(x)) break;
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        pid = 0;
        break;
      }
      fd_set read{};
      FD_ZERO(&read);
      FD_SET(fd, &read);
      timeval wait{0, 20000};
      select(fd + 1, &read, nullptr, nullptr, &wait);
      continue;
    }
    if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
      const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
      // Menus and tool tips are override-redirect; a main window is not.
      if (!map->override_redirect) {
        mapped = NowMs() - start;
        result.cpuMs = CpuMs(pid);
      }
    }
    std::free(event);
  }
  if (pid > 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  return result;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void PrintRow(const char* label, const std::vector<double>& wall, const std::vector<double>& cpu) {
  std::printf("%s\n  to the window mapped: median %7.2f ms (min %7.2f, max %7.2f); processor time median %7.2f ms\n",
              label, Median(wall), *std::min_element(wall.begin(), wall.end()),
              *std::max_element(wall.begin(), wall.end()), Median(cpu));
}

}  // namespace

int main(int argc, char** argv) {
  int split = 0;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--vs") == 0) split = i;
  }
  const int runs = argc > 1 ? std::atoi(argv[1]) : 0;
  if (runs <= 0 || split <= 2 || split + 1 >= argc) {
    std::fprintf(stderr, "usage: %s <runs> <command A> [args...] --vs <command B> [args...]\n", argv[0]);
    return 2;
  }
  argv[split] = nullptr;
  char** commandA = argv + 2;
  char** commandB = argv + split + 1;

  xcb_connection_t* x = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(x)) {
    std::fprintf(stderr, "cannot open the display\n");
    return 1;
  }
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(x, screen->root, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(x);

  std::vector<double> wallA, wallB, cpuA, cpuB, ratios, cpuRatios;
  // One pair to warm the caches, not counted.
  for (int i = -1; i < runs; ++i) {
    const Start a = TimeOneStart(x, commandA);
    const Start b = TimeOneStart(x, commandB);
    if (a.wallMs < 0 || b.wallMs < 0) {
      std::fprintf(stderr, "%s mapped no window\n", a.wallMs < 0 ? commandA[0] : commandB[0]);
      return 1;
    }
    if (i < 0) continue;
    wallA.push_back(a.wallMs);
    wallB.push_back(b.wallMs);
    cpuA.push_back(a.cpuMs);
    cpuB.push_back(b.cpuMs);
    ratios.push_back(a.wallMs / b.wallMs);
    cpuRatios.push_back(a.cpuMs / b.cpuMs);
  }
  xcb_disconnect(x);
  PrintRow(commandA[0], wallA, cpuA);
  PrintRow(commandB[0], wallB, cpuB);
  std::printf("ratio A/B to the window mapped: %.2f (processor time %.2f), medians of %d pairs\n", Median(ratios),
              Median(cpuRatios), runs);
  return 0;
}
