// What the shipped desktop module asks of the machine: it is opened with every symbol bound at
// once, so an entry that a Qt update may drop (Qt's private API) would keep the desktop face from
// starting, and the drivers that act as a user are test code, not part of it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace fs = std::filesystem;

namespace {

// What nm lists for the module with the options.
std::string ModuleSymbols(std::vector<std::string> options) {
  options.push_back((fs::path(GLINTROVE_BINARY).parent_path() / "glintrove_desktop.so").string());
  const testutil::ProgramRun r = testutil::RunProgram("/usr/bin/nm", options, {"PATH=/usr/bin:/bin"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return r.out;
}

TEST(DesktopModuleSymbolsTest, ImportsNoPrivateQtEntry) {
  const std::string undefined = ModuleSymbols({"-D", "--undefined-only"});
  ASSERT_NE(undefined.find("@Qt_6"), std::string::npos) << undefined.substr(0, 2000);
  EXPECT_EQ(undefined.find("PRIVATE_API"), std::string::npos);
  EXPECT_EQ(undefined.find("qt_sendShortcutOverrideEvent"), std::string::npos);
}

TEST(DesktopModuleSymbolsTest, HoldsNoUserDriver) {
  // The whole symbol table, so a driver would show even where it is not exported.
  const std::string defined = ModuleSymbols({"-C", "--defined-only"});
  ASSERT_NE(defined.find("GlintroveDesktopStart"), std::string::npos) << defined.substr(0, 2000);
  for (const char* driver : {"ClickControl(", "TypeText(", "ChooseItem(", "ChooseMenuItem(",
                             "PressKey(", "DropFiles(", "TakePopupShown(", "OpenComboList(",
                             "ViewMenuBar("}) {
    EXPECT_EQ(defined.find(driver), std::string::npos) << driver;
  }
}

}  // namespace
