// The console face: reads the parameters and runs a conversion or a mode. Ends the process after
// every path that does something; returns only when the desktop face is to start.
#pragma once

#include <string>
#include <vector>

int RunCommandLine(int argc, char** argv);

// The upper-cased option name of the parameter at that position: the text before the first "="
// for "--" names, the whole text for one-dash names, empty when it does not begin with "-" or the
// position is out of range.
std::string GetOptionName(const std::vector<std::string>& params, int position);
// The value of the parameter at that position: after the first "=" of a "--" parameter, else the
// whole trimmed parameter; empty out of range.
std::string GetParameterValue(const std::vector<std::string>& params, int position);

struct CommandLineOptions {
  std::string error;  // empty while no value was refused
  bool quiet = false;
  bool pause = false;
};

// The option loop: applies the parameters left to right to gSettings and gJob and stops at the
// first value that is refused. Modes are not looked at here.
CommandLineOptions ApplyCommandLineOptions(const std::vector<std::string>& params);

// The usage text, line by line, for a program file name.
std::vector<std::string> UsageLines(const std::string& programName);
