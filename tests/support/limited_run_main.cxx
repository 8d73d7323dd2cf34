// Starts a program under conditions a test cannot set on its own process: a file size limit with
// SIGXFSZ ignored (so a write past the limit fails with EFBIG, as on a full disk, instead of
// ending the program), and, when started by root, an ordinary user's ids, under which access
// checks count.
//
//   limited_run [--file-size=BYTES] [--user=UID] -- PROGRAM ARGS...
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  int i = 1;
  for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
    if (std::strncmp(argv[i], "--file-size=", 12) == 0) {
      const rlim_t bytes = std::strtoull(argv[i] + 12, nullptr, 10);
      const struct rlimit limit = {bytes, bytes};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return perror("setrlimit"), 125;
      signal(SIGXFSZ, SIG_IGN);
    } else if (std::strncmp(argv[i], "--user=", 7) == 0) {
      const uid_t uid = static_cast<uid_t>(std::strtoul(argv[i] + 7, nullptr, 10));
      if (setgroups(0, nullptr) != 0 || setgid(uid) != 0 || setuid(uid) != 0) {
        return perror("setuid"), 125;
      }
    } else {
      std::fprintf(stderr, "limited_run: unknown option %s\n", argv[i]);
      return 125;
    }
  }
  if (i + 1 >= argc) return std::fprintf(stderr, "limited_run: no program\n"), 125;
  execv(argv[i + 1], argv + i + 1);
  perror("execv");
  return 126;
}
