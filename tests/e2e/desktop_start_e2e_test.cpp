// The desktop start of the real binary: the module beside it, and what a user sees when there
// is no display to open or no module to load.
#include "app/desktop_entry.h"
#include "support/program_run.h"
#include "support/test_util.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using testutil::ProgramRun;

int LineCount(const std::string& text) {
  int lines = 0;
  for (char c : text) lines += c == '\n' ? 1 : 0;
  return lines;
}

class DesktopStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(home_.File("run"));
    fs::permissions(home_.File("run"), fs::perms::owner_all);
  }

  // Runs the program in the work folder with only the given variables besides HOME, PATH and the
  // lock folder (so no DISPLAY from the machine reaches it).
  ProgramRun Run(const std::string& binary, const std::vector<std::string>& args,
                 const std::vector<std::string>& extraEnv) {
    std::vector<std::string> env = {"HOME=" + home_.path(), "PATH=/usr/bin:/bin",
                                    "XDG_RUNTIME_DIR=" + home_.File("run")};
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    return testutil::RunProgram(binary, args, env, work_.path());
  }

  void ExpectOneLineAndCleanEnd(const ProgramRun& r, const std::string& what, const std::string& part) {
    EXPECT_EQ(r.signal, 0) << what;
    EXPECT_EQ(r.exitCode, 0) << what;
    EXPECT_EQ(r.out, "") << what;
    EXPECT_EQ(LineCount(r.err), 1) << what << ": " << r.err;
    EXPECT_NE(r.err.find(part), std::string::npos) << what << ": " << r.err;
    for (const auto& entry : fs::directory_iterator(work_.path())) {
      EXPECT_NE(entry.path().filename().string().rfind("core", 0), 0u) << what << " left a core file";
    }
  }

  testutil::TempDir home_;
  testutil::TempDir work_;
};

TEST_F(DesktopStartTest, WithoutADisplayEachDesktopStartWritesOneLine) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, std::vector<std::string>{"-T", "/tmp/"},
        std::vector<std::string>{"-U"}}) {
    const std::string what = args.empty() ? "no parameters" : args[0];
    ExpectOneLineAndCleanEnd(Run(GLINTROVE_BINARY, args, {}), what, "cannot open the display");
  }
}

TEST_F(DesktopStartTest, UnreachableDisplayWritesOneLineWithoutACoreDump) {
  // No X server listens on this display number, so Qt's platform plugin fails to start.
  ExpectOneLineAndCleanEnd(Run(GLINTROVE_BINARY, {}, {"DISPLAY=:239"}), "unreachable display",
                           "cannot open the display");
}

TEST_F(DesktopStartTest, ModuleLoadsWithEverySymbolResolved) {
  // The module is opened with every symbol bound at once; a platform Qt does not know then
  // fails only after the module and Qt are in, so this line proves the load.
  const ProgramRun r = Run(GLINTROVE_BINARY, {}, {"QT_QPA_PLATFORM=no-such-platform"});
  ExpectOneLineAndCleanEnd(r, "unknown platform", "cannot open the display");
  EXPECT_EQ(r.err.find("cannot load"), std::string::npos) << r.err;
}

TEST_F(DesktopStartTest, MissingModuleWritesOneLine) {
  // A copy of the program in a folder without the module beside it.
  const std::string copy = work_.File("glintrove");
  fs::copy_file(GLINTROVE_BINARY, copy);
  fs::permissions(copy, fs::perms::owner_all);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, std::vector<std::string>{"-U"}, std::vector<std::string>{"-T"}}) {
    ExpectOneLineAndCleanEnd(Run(copy, args, {"QT_QPA_PLATFORM=offscreen"}), "missing module",
                             "cannot load the desktop face");
  }
}

std::string CommandOutput(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {};
  std::string output;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  pclose(pipe);
  return output;
}

TEST(DesktopModuleTest, TakesTheSettingsRecordFromTheExecutable) {
  // A copy of the core in the module would be a second settings record, and the exit save would
  // write stale values over the user's edits.
  const std::string module = fs::path(GLINTROVE_BINARY).parent_path() / "glintrove_desktop.so";
  const std::string defined = CommandOutput("nm -D --defined-only '" + module + "' 2>&1");
  const std::string undefined = CommandOutput("nm -D --undefined-only '" + module + "' 2>&1");
  ASSERT_NE(undefined.find("gSettings"), std::string::npos) << undefined.substr(0, 2000);
  EXPECT_EQ(defined.find("gSettings"), std::string::npos);
  EXPECT_NE(CommandOutput("nm -D --defined-only '" + std::string(GLINTROVE_BINARY) + "'").find(" gSettings"),
            std::string::npos);
}

TEST(DesktopModuleTest, ExportsOnlyItsEntryPoints) {
  // Everything else binds inside the module when it is linked: nothing for the loader to look up
  // by name at every start, nothing another library could interpose on.
  const std::string module = fs::path(GLINTROVE_BINARY).parent_path() / "glintrove_desktop.so";
  std::istringstream lines(CommandOutput("nm -D --defined-only --format=just-symbols '" + module + "' 2>&1"));
  std::set<std::string> exported;
  for (std::string name; std::getline(lines, name);) exported.insert(name);
  EXPECT_EQ(exported, (std::set<std::string>{kDesktopStartName, kScreenshotsName, kUninstallPromptName}));
}

TEST_F(DesktopStartTest, ConsoleRunMapsNoQt) {
  // The dynamic loader names every library it maps.
  const ProgramRun r = Run(GLINTROVE_BINARY, {"-v"}, {"LD_DEBUG=files"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.err.find("libfreeimage"), std::string::npos) << "LD_DEBUG shows nothing";
  EXPECT_EQ(r.err.find("libQt"), std::string::npos);
  // Only the desktop face and the screenshots read theme archives.
  EXPECT_EQ(r.err.find("libarchive"), std::string::npos);
  EXPECT_EQ(r.err.find("glintrove_desktop"), std::string::npos);
}

}  // namespace
