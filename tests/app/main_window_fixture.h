// The real main window, offscreen, over default settings and a private folder, with queued
// dialog answers: the fixture of the main-window and file-list command tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "app/main_window.h"
#include "app/themes.h"
#include "app/window_numbers.h"
#include "core/app_settings.h"
#include "core/conversion_job.h"
#include "core/format_lists.h"
#include "core/icon_maps.h"
#include "core/input_file_map.h"
#include "core/input_files.h"
#include "core/input_formats.h"
#include "core/output_formats.h"
#include "core/ui_texts.h"
#include "platform/gui/window_layer.h"
#include "support/test_util.h"

// The tables, pictures and texts the main window reads, default settings with config.ini in
// `temp`, a fresh job and no queued window events.
inline void PrepareMainWindowState(const testutil::TempDir& temp) {
  setenv("XDG_CONFIG_HOME", temp.File("config").c_str(), 1);
  BuildExtensionLists();
  FillIconMaps();
  LoadBuiltinImages();
  LoadUiTexts();
  InitInputFormats();
  InitOutputFormats();
  SetDefaultSettings(0);
  gSettings.settingsFilePath = temp.File("config.ini");
  gJob = ConversionJob{};
  gJob.programFolder = temp.path();
  ClearWindowEvents();
}

// The posted work and every queued event handled as the main loop handles them; false once one
// of them asked to quit.
inline bool HandleQueuedEvents() {
  bool goOn = true;
  DrainPostedWork();
  while (PendingWindowEvents() > 0) goOn = HandleMainLoopEvent(PollWindowEvent()) && goOn;
  return goOn;
}

class MainWindowFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string why;
    ASSERT_TRUE(StartWindowSystem(&why)) << why;
  }

  void SetUp() override {
    PrepareMainWindowState(temp_);
    UseQueuedDialogAnswers(true);
    TakeDialogRequests();
    ASSERT_TRUE(OpenMainWindow());
    StartMainWindow();
    LetWindowSystemRun(10);
    Pump();
  }

  void TearDown() override {
    SetInputFileAcceptedHook(nullptr);
    CloseWindow(kMainWindow);
    ClearWindowEvents();
    InputFileMap.Clear();
  }

  bool Pump() { return HandleQueuedEvents(); }

  // The file list's rows, top to bottom.
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (int i = 0, n = CountControlItems(kFileList); i < n; ++i) {
      rows.push_back(GetControlItemText(kFileList, i));
    }
    return rows;
  }

  testutil::TempDir temp_;
};
