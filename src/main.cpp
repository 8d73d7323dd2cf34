// Main: the start-up order shared by both faces, then the hand-off to the console face.

#include <FreeImage.h>
#include <IL/il.h>
#include <IL/ilu.h>

#include <string>

#include "app/desktop_entry.h"
#include "cli/command_line.h"
#include "core/app_settings.h"
#include "core/build_constants.h"
#include "core/cleanup.h"
#include "core/console_close.h"
#include "core/conversion_job.h"
#include "core/format_lists.h"
#include "core/icon_maps.h"
#include "core/input_file_map.h"
#include "core/input_formats.h"
#include "core/instance_lock.h"
#include "core/program_version.h"
#include "core/progress_state.h"
#include "platform/allocator.h"
#include "platform/desktop_failure.h"
#include "platform/desktop_loader.h"

namespace {

void ClearProcessRecords() {
  gSettings = AppSettings{};
  gJob = ConversionJob{};
  gProgress.itemsProcessed = 0;
  gProgress.currentItemText.clear();
  gProgress.previousItemDuration = 0;
  gProgress.resultCount = 0;
  gProgress.runFlag = false;
}

void CreateSharedMaps() {
  InputFileMap.Clear();
  InputFormatTable.clear();
  AcceptedInputExtensions.assign(1, std::string());
}

// FreeImage carries its PNG and JPEG codecs as built-in plugins and initialises itself when the
// shared library loads; this call only makes sure of it (the library counts the calls). No
// matching de-initialise at exit: the console-close path may end the process while a worker still
// saves through the library. libpng, libjpeg and libarchive's ZIP reader need no registration;
// each archive is opened with the formats it is asked to read.
void RegisterCodecs() { FreeImage_Initialise(FALSE); }

}  // namespace

int main(int argc, char** argv) {
  KeepHeapPadding();
  ClearProcessRecords();
  WatchConsoleClose();
  BuildExtensionLists();
  CreateSharedMaps();
  ilInit();
  iluInit();
  FillIconMaps();
  gSettings.singleInstanceHandle = EnsureSingleInstance(GetProgramTitle(kProductString, kProgramVersion));
  RegisterCodecs();

  RunCommandLine(argc, argv);

  // The desktop face lives in the module, so a console run never maps Qt.
  std::string failure;
  auto start = reinterpret_cast<DesktopStartFunction>(FindDesktopFunction(kDesktopStartName, &failure));
  if (start == nullptr) {
    ReportDesktopLoadFailure(failure);
  } else {
    start(argc, argv);
  }
  ReleaseSingleInstance(gSettings.singleInstanceHandle);
  gSettings.singleInstanceHandle = -1;
  EndProcess();
}
