// The real main window as the owner of the small windows under test, and the main loop's own
// handling of the events they raise.
#pragma once

#include <gtest/gtest.h>

#include "app/main_loop.h"
#include "app/main_window.h"
#include "app/main_window_fixture.h"
#include "app/window_numbers.h"
#include "core/input_files.h"
#include "platform/gui/window_layer.h"
#include "support/test_util.h"

// Opens and starts the main window with the built-in pictures and default settings; config.ini
// would go into `temp`.
inline void OpenOwnerMainWindow(const testutil::TempDir& temp) {
  PrepareMainWindowState(temp);
  ASSERT_TRUE(OpenMainWindow());
  StartMainWindow();
  LetWindowSystemRun(20);
}

// Every queued event handled as the main loop handles it.
inline void DeliverEvents() {
  LetWindowSystemRun(20);
  HandleQueuedEvents();
}

// Closes the main window and leaves no hook of it behind for the next test.
inline void CloseOwnerMainWindow() {
  SetInputFileAcceptedHook(nullptr);
  CloseWindow(kMainWindow);
  ClearWindowEvents();
}
