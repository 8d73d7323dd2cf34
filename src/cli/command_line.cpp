#include "cli/command_line.h"

#include "app/desktop_entry.h"

#include "cli/batch_driver.h"
#include "cli/option_table.h"
#include "cli/profile_file.h"
#include "core/app_settings.h"
#include "core/build_constants.h"
#include "core/cleanup.h"
#include "core/conversion_job.h"
#include "core/format_lists.h"
#include "core/input_formats.h"
#include "core/output_formats.h"
#include "core/program_version.h"
#include "core/ui_texts.h"
#include "platform/console.h"
#include "platform/desktop_failure.h"
#include "platform/desktop_loader.h"
#include "platform/file_system.h"
#include "platform/text.h"


namespace {

const char* const kIncorrectParameters = "Incorrect number of parameters";
const char* const kInvalidProfile = "Invalid profile file";

std::string TrimmedParameter(const std::vector<std::string>& params, int position) {
  // A position past the end counts as empty text, which is how a trailing "-i" without a value
  // comes to be refused by the option loop.
  if (position < 0 || static_cast<size_t>(position) >= params.size()) return {};
  return TrimBlanks(params[static_cast<size_t>(position)]);
}

bool BeginsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

std::string ProgramTitle() { return GetProgramTitle(kProductString, kProgramVersion); }

void OpenTitledConsole() {
  // A close of the console during the key wait must not leave the terminal without echo.
  RegisterCleanup(RestoreConsoleInput);
  SetConsoleTitleText(ProgramTitle());
}

// The program's file name without folder and extension, for the usage text.
std::string ProgramName(const char* argv0) {
  // argv[0] may be null, hence the fixed name as a fallback. A path such as "/opt/bin/tool.bin"
  // becomes "tool"; the dot > 0 test keeps a name like ".tool" whole.
  std::string name = FilePart(argv0 ? argv0 : kProgramFileName);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name.empty() ? std::string(kProgramFileName) : name;
}

// The desktop modes live in the desktop module; without it (or without a display, which the module
// reports) the mode ends after one line on standard error.
[[noreturn]] void RunUninstallMode() {
  std::string failure;
  // The cast cannot be checked by the compiler, so the function type must match the signature of
  // the function that the desktop module has under this name.
  auto prompt = reinterpret_cast<UninstallPromptFunction>(FindDesktopFunction(kUninstallPromptName, &failure));
  if (prompt == nullptr) {
    ReportDesktopLoadFailure(failure);
  } else {
    prompt();
  }
  EndProcess();
}

[[noreturn]] void RunScreenshotMode(const std::string& folder) {
  std::string failure;
  auto shots = reinterpret_cast<ScreenshotsFunction>(FindDesktopFunction(kScreenshotsName, &failure));
  if (shots == nullptr) {
    ReportDesktopLoadFailure(failure);
  } else {
    shots(folder.c_str());
  }
  EndProcess();
}

// The values an option takes: the range of the setting it stores into.
std::string OptionRangeText(std::string_view upperName) {
  const OptionRow* row = FindCommandLineOption(upperName);
  const SettingDef* def = row ? FindSettingOf(row->target) : nullptr;
  return def ? RangeText(def->range) : std::string();
}

}  // namespace

std::string GetOptionName(const std::vector<std::string>& params, int position) {
  const std::string param = TrimmedParameter(params, position);
  if (!BeginsWith(param, "-")) return {};
  // Without "=", find gives npos and substr keeps the whole text: "--debug" becomes "--DEBUG", and
  // "--width=100" becomes "--WIDTH".
  if (BeginsWith(param, "--")) return ToUpperText(param.substr(0, param.find('=')));
  // One-dash names keep their "=" part, so "-i=x" names no option.
  return ToUpperText(param);
}

std::string GetParameterValue(const std::vector<std::string>& params, int position) {
  std::string param = TrimmedParameter(params, position);
  if (BeginsWith(param, "--")) {
    // The first "=" splits, so later ones belong to the value: "--wm-text=a=b" gives "a=b". With
    // no "=" the whole parameter comes back, which the option loop refuses because it begins with
    // "--".
    const size_t equals = param.find('=', 2);
    if (equals != std::string::npos) return param.substr(equals + 1);
  }
  return param;
}

CommandLineOptions ApplyCommandLineOptions(const std::vector<std::string>& params) {
  CommandLineOptions state;
  const int count = static_cast<int>(params.size());
  for (int position = 0; position < count; ++position) {
    const std::string name = GetOptionName(params, position);
    const OptionRow* row = FindCommandLineOption(name);
    // Unknown options and loose words are passed over without an error.
    if (!row) continue;
    // The run is a console run as soon as the input option is named, even when its value fails.
    if (row->role == OptionRole::Input) gJob.consoleRun = 1;

    std::string value;
    if (row->kind != OptionKind::Flag) {
      const bool shortForm = row->shortName && name == row->shortName;
      if (shortForm) {
        // A short name takes the next parameter as its value, and moving position keeps the loop
        // from reading that value as an option. Long names carry theirs after "=", so "--width
        // 100" is refused.
        value = GetParameterValue(params, ++position);
      } else {
        value = GetParameterValue(params, position);
      }
      // The input, output and conversion values may not look like any option; the others may
      // begin with one dash, so that negative numbers pass.
      const bool runValue = row->role == OptionRole::Input || row->role == OptionRole::Output ||
                            row->role == OptionRole::Conversion;
      // With "--brightness=-20" the value "-20" passes, while "--output=-x" is refused.
      if (value.empty() || BeginsWith(value, runValue ? "-" : "--")) {
        state.error = kIncorrectParameters;
        break;
      }
    }

    switch (row->role) {
      // Values are written as they are met, so of "--width=100 --width=200" the second stays.
      // Values applied before a refused one remain in gSettings.
      case OptionRole::Setting: ApplyOptionValue(*row, value, gSettings); break;
      case OptionRole::Input: gJob.inputFolder = value; break;
      case OptionRole::Output: gJob.outputFolder = value; break;
      case OptionRole::Conversion: gJob.target.extension = value; break;
      case OptionRole::Profile:
        if (!LoadProfile(value)) state.error = kInvalidProfile;
        break;
      case OptionRole::Debug: gJob.modeWord = "DEBUG"; break;
      case OptionRole::Quiet: state.quiet = true; break;
      case OptionRole::Pause: state.pause = true; break;
    }
    // The breaks inside the switch leave only the switch; this one ends the loop. A quiet or pause
    // option behind the refused parameter is therefore not seen.
    if (!state.error.empty()) break;
  }
  return state;
}

std::vector<std::string> UsageLines(const std::string& programName) {
  auto fill = [&](const char* line, const std::string& s2 = {}) {
    return FillMessageArgs(line, programName, s2, "", "");
  };
  auto inputExtension = [] {
    if (InputExtensionList.empty()) return std::string();
    return InputExtensionList[static_cast<size_t>(
        RandomBetween(0, static_cast<int32_t>(InputExtensionList.size()) - 1))];
  };
  const std::string outputExtension =
      OutputExtensionList.empty() ? std::string() : OutputExtensionList.front();
  return {
      " ",
      fill("Usage: %s1% -i <filename> [options]"),
      " ",
      fill("  %s1% -i example.%s2%", inputExtension()),
      fill("  %s1% -i /tmp/example.%s2%", inputExtension()),
      fill("  %s1% -i /tmp/example.%s2% -o /tmp/converted", inputExtension()),
      fill("  %s1% -i /tmp/filelist.txt"),
      fill("  %s1% -i /tmp/ -o /tmp/converted --jpg-quality=95"),
      fill("  %s1% -i /tmp/ -o /tmp/converted -c %s2% --jpg-quality=95", outputExtension),
      " ",
      "Options:",
      " ",
      "  -h, -?, --help            Display this help and exit",
      "  -i FILE, --input=FILE     Set input file/list/folder",
      "  -o PATH, --output=PATH    Set output folder",
      "  -c STR, --conversion=STR  Set output extension, STR = (jpg | bmp | ...)",
      " ",
      "Advanced options:",
      " ",
      "  --width=NUM               Set output image width",
      "  --height=NUM              Set output image height",
      "  --filename-mask=STR       Define output filename format",
      "  --flip-horizontal         Flip output image horizontally",
      "  --flip-vertical           Flip output image vertically",
      "  --brightness=NUM          Set output image brightness, NUM = " + OptionRangeText("--BRIGHTNESS"),
      "  --contrast=NUM            Set output image contrast, NUM = " + OptionRangeText("--CONTRAST"),
      "  --gamma=NUM               Set output image gamma, NUM = " + OptionRangeText("--GAMMA"),
      "  --invert                  Invert output image",
      "  --greyscale               Greyscale output image",
      "  --profile=FILE            Set configuration file with required settings",
      "    ...                     Refer documentation for all available options",
      " ",
      "Other options:",
      " ",
      "  -q, --quiet               Don't print status messages to stdout",
      "  -d, --debug               Print debug information to stdout",
      "  -p, --pause               Pause at exit",
      "  -v, --version             Display version information and exit",
  };
}

int RunCommandLine(int argc, char** argv) {
  std::vector<std::string> params;
  for (int i = 1; i < argc; ++i) params.emplace_back(argv[i]);
  if (params.empty()) return 0;

  // These steps run before any option is applied: the option rows are built from the output
  // formats, and the defaults have to be in place before single values replace them.
  InitInputFormats();
  InitOutputFormats();
  NewSession();
  SetDefaultSettings(1);
  LoadUiTexts();

  // Modes count only as the first parameter.
  const std::string mode = GetOptionName(params, 0);
  // GetOptionName upper-cases, so "-u" and "-U" are the same mode. The uninstall and screenshot
  // functions end the process, so nothing below runs after them.
  if (mode == "-U") RunUninstallMode();
  if (mode == "-T") {
    gJob.modeWord = "T";
    RunScreenshotMode(GetParameterValue(params, 1));
  }
  if (mode == "-V" || mode == "--VERSION") {
    OpenTitledConsole();
    PrintLine(FormatVersion(kProgramVersion));
    EndProcess();
  }
  if (mode == "-H" || mode == "-?" || mode == "--HELP") {
    OpenTitledConsole();
    for (const std::string& line : UsageLines(ProgramName(argc > 0 ? argv[0] : nullptr))) {
      PrintLine(line);
    }
    EndProcess();
  }

  const CommandLineOptions options = ApplyCommandLineOptions(params);
  // A refused value ends the process here even when no input was named, and the error is printed
  // whether or not the run is quiet.
  if (!options.error.empty()) {
    OpenTitledConsole();
    PrintLine("Error: " + options.error);
    if (options.pause) WaitForKey();
    EndProcess();
  }
  // Without an input option the values already applied stay in gSettings, and returning 0 lets the
  // desktop start after them.
  if (gJob.consoleRun) {
    OpenTitledConsole();
    if (!options.quiet) {
      PrintLine(ProgramTitle());
      PrintLine("Batch converter for Windows icon files");
      PrintLine("Every image of an icon, in any of 23 formats");
      PrintLine("");
    }
    RunCommandLineConversion(options.quiet ? 1 : 0);
    if (options.pause) {
      PrintLine("Press any key to exit.");
      WaitForKey();
    }
    EndProcess();
  }
  return 0;
}
