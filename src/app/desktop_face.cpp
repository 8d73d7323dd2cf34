#include "app/desktop_face.h"

#include "app/main_loop.h"
#include "app/main_window.h"
#include "app/settings_file.h"
#include "app/themes.h"
#include "core/app_settings.h"
#include "core/conversion_job.h"
#include "core/ui_texts.h"
#include "platform/program_path.h"

bool RunDesktopFace() {
  gSettings.settingsFilePath = BuildSettingsFilePath();
  LoadSettings();
  LoadUiTexts();
  // The themes are found below the program folder. The console path sets it in NewSession, which
  // the desktop start reaches only later, from the main window's new file list.
  gJob.programFolder = GetProgramFolder();
  LoadBuiltinImages();
  ScanThemes();
  LoadTheme(true, true, true);
  if (!OpenMainWindow()) return false;
  StartMainWindow();
  RunMainLoop();
  return true;
}
