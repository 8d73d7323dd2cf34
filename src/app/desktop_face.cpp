#include "app/desktop_face.h"

#include "app/main_loop.h"
#include "app/main_window.h"
#include "app/settings_file.h"
#include "app/themes.h"
#include "core/app_settings.h"
#include "core/conversion_job.h"
#include "core/ui_texts.h"
#include "platform/gui/first_window.h"
#include "platform/program_path.h"

#include <system_error>
#include <thread>

namespace {

// The built-in pictures, then the theme's over them, in the order of the desktop start.
void LoadPictures() {
  LoadBuiltinImages();
  ScanThemes();
  LoadTheme(true, true, true);
}

// The pictures are decoded on a second thread while Qt loads what the first window takes on first
// use; until the join nothing else touches the image slots, the theme map or the settings.
void LoadPicturesWhileQtPrepares() {
  std::thread pictures;
  try {
    pictures = std::thread(&LoadPictures);
  } catch (const std::system_error&) {
    LoadPictures();
  }
  PrepareFirstWindow();
  if (pictures.joinable()) pictures.join();
}

}  // namespace

bool RunDesktopFace() {
  gSettings.settingsFilePath = BuildSettingsFilePath();
  LoadSettings();
  LoadUiTexts();
  // The themes are found below the program folder. The console path sets it in NewSession, which
  // the desktop start reaches only later, from the main window's new file list.
  gJob.programFolder = GetProgramFolder();
  LoadPicturesWhileQtPrepares();
  if (!OpenMainWindow()) return false;
  StartMainWindow();
  RunMainLoop();
  return true;
}
