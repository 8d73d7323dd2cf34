// The real main window, offscreen, with a fresh session, a private folder and queued dialog
// answers, for the conversion and list import/export tests.
#pragma once

#include <IL/il.h>
#include <IL/ilu.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/dialog_answers.h"
#include "app/main_window.h"
#include "app/recent_out_folders.h"
#include "app/window_numbers.h"
#include "core/app_settings.h"
#include "core/conversion_job.h"
#include "core/format_lists.h"
#include "core/input_file_map.h"
#include "core/input_files.h"
#include "core/input_formats.h"
#include "core/output_formats.h"
#include "core/progress_state.h"
#include "core/ui_texts.h"
#include "platform/file_system.h"
#include "platform/gui/drivers/user_drivers.h"
#include "platform/gui/window_layer.h"
#include "support/ico_writer.h"
#include "support/test_util.h"

// The user's stop of a running window: the answer to its stop question queued, then Esc or the
// close box.
inline void AskToStop(int window, int answer, bool useEscape) {
  QueueDialogAnswer(ButtonAnswer(answer));
  if (useEscape) {
    PressKey(window, kKeyEscape);
  } else {
    CloseWindowAsUser(window);
  }
}

class DesktopRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A window loop that a regression leaves waiting for ever ends the test instead of the run.
    alarm(120);
    std::string failure;
    ASSERT_TRUE(StartWindowSystem(&failure)) << failure;
    savedSettings_ = gSettings;
    // As the program's start does: psd, dds and pcx are written through DevIL.
    ilInit();
    iluInit();
    BuildExtensionLists();
    InitInputFormats();
    InitOutputFormats();
    LoadUiTexts();
    SetDefaultSettings(0);
    gSettings.updateRange = 5;  // never check for updates here
    NewSession();
    gJob.consoleRun = 0;
    gJob.modeWord.clear();
    UseQueuedDialogAnswers(true);
    SetMissingAnswerHandler([](const DialogRequest& r) {
      ADD_FAILURE() << "a dialog nobody answered: " << r.title << " / " << r.text;
    });
    TakeDialogRequests();
    ASSERT_TRUE(OpenMainWindow());
    StartMainWindow();
    DrainPostedWork();
    root_ = dir_.path();
  }

  void TearDown() override {
    SetWaitHook({});
    ReleaseWorker();
    for (int w : {kConversionWindow, kFolderImportWindow, kListImportWindow, kListExportWindow}) {
      CloseWindow(w);
    }
    CloseWindow(kMainWindow);
    ClearWindowEvents();
    InputFileMap.Clear();
    SetExportRows({});
    gSettings = savedSettings_;
    alarm(0);
  }

  // A well-formed 16 x 16 icon, or a broken file with the icon extension.
  std::string Icon(const std::string& name, uint32_t argb = 0xFF336699) {
    const std::string path = root_ + name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    EXPECT_TRUE(icotest::WriteIco(path, {icotest::BmpEntry(icotest::SolidImage(16, 16, argb), 32)}));
    return path;
  }
  std::string Broken(const std::string& name) {
    const std::string path = root_ + name;
    EXPECT_TRUE(WriteWholeFile(path, "not an icon"));
    return path;
  }

  // Queues the files as the user's Add would, rows included.
  static void Queue(const std::vector<std::string>& paths) {
    for (const std::string& p : paths) EXPECT_TRUE(AddInputFile(p)) << p;
    DrainAcceptedInputFiles();
  }

  // Makes the folder the output folder of the main window (the newest recent folder).
  static void ChooseOutputFolder(const std::string& folder) {
    AddRecentOutputFolder(folder);
    FillOutputFolders();
    SetControlState(kOutputFolderBox, 0);
  }
  static void ChooseFormat(const std::string& extension) {
    for (size_t i = 0; i < OutputExtensionList.size(); ++i) {
      if (OutputExtensionList[i] == extension) SetControlState(kOutputFormatBox, static_cast<int>(i));
    }
  }

  static void QueueAnswer(int button) { QueueDialogAnswer(ButtonAnswer(button)); }

  static std::vector<std::string> FileNames(const std::string& folder) {
    return testutil::EntryNames(folder);
  }

  static std::vector<std::string> ListRows() {
    std::vector<std::string> rows;
    for (int i = 0; i < CountControlItems(kFileList); ++i) rows.push_back(GetControlItemText(kFileList, i));
    return rows;
  }

  static std::string Status() { return GetStatusText(kMainWindow, 0); }

  testutil::TempDir dir_;
  std::string root_;
  AppSettings savedSettings_;
};
