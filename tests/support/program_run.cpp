#include "support/program_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace testutil {

namespace {

std::string ReadAll(int fd) {
  std::string data;
  char buffer[4096];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) data.append(buffer, static_cast<size_t>(n));
  return data;
}

}  // namespace

std::vector<char*> CStrings(const std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (const std::string& t : texts) pointers.push_back(const_cast<char*>(t.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

ProgramRun RunProgram(const std::string& binary, const std::vector<std::string>& args,
                      const std::vector<std::string>& env, const std::string& workDir) {
  std::vector<std::string> argv{binary};
  argv.insert(argv.end(), args.begin(), args.end());
  ProgramRun run;
  // Close-on-exec, so a child another thread starts meanwhile keeps no end open; the copies
  // onto 1 and 2 lose the flag.
  int out[2], err[2];
  if (pipe2(out, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "no pipe";
    return run;
  }
  if (pipe2(err, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "no pipe";
    close(out[0]), close(out[1]);
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!workDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  // Spawned, not forked: the desktop suites run the window system's threads, and a forked child
  // of a threaded process may only exec.
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, CStrings(argv).data(),
                                  CStrings(env).data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]), close(err[1]);
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << binary << " in '" << workDir << "'";
    close(out[0]), close(err[0]);
    return run;
  }
  // Standard error is small; reading it after standard output cannot block the child.
  run.out = ReadAll(out[0]);
  run.err = ReadAll(err[0]);
  close(out[0]), close(err[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

int RunConsoleProgram(const std::vector<std::string>& args, const std::string& home) {
  std::filesystem::create_directories(home);
  return RunProgram(GLINTROVE_BINARY, args,
                    {"HOME=" + home, "XDG_RUNTIME_DIR=" + home, "PATH=/usr/bin:/bin"})
      .exitCode;
}

}  // namespace testutil
