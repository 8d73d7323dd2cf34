// Runs a program to its end as a separate process and keeps what it wrote, for the end-to-end
// suites that start the real binary.
#pragma once

#include <string>
#include <vector>

namespace testutil {

struct ProgramRun {
  int exitCode = -1;  // -1 when a signal ended it
  int signal = 0;     // the signal that ended it, 0 when it exited
  std::string out;
  std::string err;
};

// Runs binary with args and exactly the variables of env, standard input from /dev/null, starting
// in workDir (the test's own folder when empty), and waits for its end. Safe in a process that
// runs threads.
ProgramRun RunProgram(const std::string& binary, const std::vector<std::string>& args,
                      const std::vector<std::string>& env, const std::string& workDir = {});

// The built glintrove with the args, a home of its own that is also its runtime folder (made when
// missing: without one the instance lock falls back to the machine's temp folder, where any other
// running instance would end this run silently) and nothing else in its environment. The exit
// code, -1 when it did not exit.
int RunConsoleProgram(const std::vector<std::string>& args, const std::string& home);

// The texts as the null-ended array of pointers exec takes; valid while texts lives.
std::vector<char*> CStrings(const std::vector<std::string>& texts);

}  // namespace testutil
