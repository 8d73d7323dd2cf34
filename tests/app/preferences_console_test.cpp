// Settings chosen on the image pages and confirmed with OK convert an icon exactly as the console
// converts it with the same values given as options.

#include "core/convert_files_thread.h"
#include "core/conversion_job.h"
#include "core/input_file_map.h"
#include "core/input_files.h"
#include "core/input_formats.h"
#include "core/output_formats.h"
#include "core/progress_state.h"
#include "core/watermark_step.h"

#include "preferences_fixture.h"
#include "support/ico_writer.h"
#include "support/program_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace prefs_test;

// What the desktop's Convert does with the settings: the shared target fill, the watermark font,
// the queue and the same worker.
int RunDesktopConversion(const std::string& icon, const std::string& folder) {
  InitInputFormats();
  BuildInputExtensionList();
  NewSession();
  gJob.outputFolder = folder;
  if (!AddInputFile(icon)) return -1;
  if (gSettings.doWatermark == 1 && !LoadWatermarkFont()) return -2;
  FillOutputTarget(gSettings.outputFormat, gJob.target);
  const int converted = RunWorker(ConvertFilesThread, WorkerKind::Conversion);
  if (gSettings.doWatermark == 1) ReleaseWatermarkFont();
  return converted;
}

TEST_F(PreferencesWindowTest, DesktopAndConsoleWriteTheSameFilesFromTheSameSettings) {
  const std::string icon = temp_.File("art.ico");
  ASSERT_TRUE(icotest::WriteIco(icon, {icotest::BmpEntry(icotest::SampleArt(32, 32), 32),
                                       icotest::BmpEntry(icotest::SampleArt(24, 24, 1), 24)}));
  gSettings.inputFormat = "ico";

  Open(2);  // Input: the last frame only
  ASSERT_TRUE(Choose(39, 3));
  ShowPage(3);  // Output: bmp at 24 bits
  ASSERT_TRUE(Choose(65, 5));
  ASSERT_EQ(GetControlText(65), "24");
  ShowPage(8);  // Advanced: a file-name mask
  ASSERT_TRUE(Replace(328, "%filename%_%width%.%ext%"));
  ShowPage(4);  // Transform: rotate 90 on a blue ground, resize to 20 x 20 keeping the proportions, flip
  ASSERT_TRUE(Click(162));
  ASSERT_TRUE(Replace(167, "90"));
  QueueDialogAnswer(ColorAnswer(0x00FF0000));
  ASSERT_TRUE(Click(169));
  ASSERT_TRUE(Click(172));
  ASSERT_TRUE(Replace(174, "20"));
  ASSERT_TRUE(Replace(177, "20"));
  ASSERT_TRUE(Click(186));
  ShowPage(5);  // Adjustment
  ASSERT_TRUE(Replace(192, "20"));
  ASSERT_TRUE(Replace(195, "-10"));
  ASSERT_TRUE(Replace(198, "1.5"));
  ShowPage(6);  // Frame: four bands, one red
  ASSERT_TRUE(Choose(214, 1));
  ASSERT_TRUE(Replace(217, "2"));
  ASSERT_TRUE(Replace(220, "3"));
  ASSERT_TRUE(Replace(223, "1"));
  ASSERT_TRUE(Replace(226, "4"));
  QueueDialogAnswer(ColorAnswer(0x000000FF));
  ASSERT_TRUE(Click(229));
  ASSERT_TRUE(Replace(242, "200"));
  ShowPage(7);  // Watermark: a short text
  ASSERT_TRUE(Choose(245, 1));
  ASSERT_TRUE(Replace(248, "Hi"));
  ASSERT_TRUE(Click(kOk));
  ASSERT_FALSE(IsWindowOpen(kPrefs));

  const std::vector<std::string> options = {
      "--ROTATION=90",       "--ROTATION-BACK-COLOR=0000FF", "--WIDTH=20",
      "--HEIGHT=20",         "--KEEP-ASPECT-RATIO",          "--FLIP-HORIZONTAL",
      "--BRIGHTNESS=20",     "--CONTRAST=-10",               "--GAMMA=1.5",
      "--FR-SOLID-LEFT=2",   "--FR-SOLID-RIGHT=3",           "--FR-SOLID-TOP=1",
      "--FR-SOLID-BOTTOM=4", "--FR-SOLID-LEFT-COLOR=FF0000", "--FR-SOLID-OPACITY=200",
      "--WM-TEXT=Hi",        "--ICO-FRAME-LOADING=LAST",     "--BMP-BPP=24",
      "--FILENAME-MASK=%filename%_%width%.%ext%",
  };
  const AppSettings chosen = gSettings;
  for (const char* format : {"bmp", "tga", "tiff", "ppm", "png"}) {
    SCOPED_TRACE(format);
    gSettings = chosen;
    gSettings.outputFormat = format;  // the main window's format box
    const std::string desktop = temp_.File(std::string("desktop_") + format + "/");
    const std::string console = temp_.File(std::string("console_") + format + "/");
    fs::create_directories(desktop);
    fs::create_directories(console);
    ASSERT_EQ(RunDesktopConversion(icon, desktop), 1);

    std::vector<std::string> params = {"-q", "-i", icon, "-o", console, "-c", format};
    params.insert(params.end(), options.begin(), options.end());
    ASSERT_EQ(testutil::RunConsoleProgram(params, temp_.File("home")), 0);

    const std::vector<std::string> names = testutil::EntryNames(desktop);
    ASSERT_EQ(names.size(), 1u);  // the last frame
    ASSERT_EQ(testutil::EntryNames(console), names);
    for (const std::string& name : names) {
      EXPECT_EQ(testutil::ReadFileBytes(desktop + name), testutil::ReadFileBytes(console + name)) << name;
    }
  }
}

}  // namespace
