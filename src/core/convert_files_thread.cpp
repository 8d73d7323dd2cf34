#include "core/convert_files_thread.h"

#include <string>
#include <vector>

#include "core/app_settings.h"
#include "core/conversion_job.h"
#include "core/convert_image.h"
#include "core/file_signature.h"
#include "core/input_file_map.h"
#include "core/progress_state.h"
#include "core/watermark_step.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/file_system.h"

namespace {

// Every file written for the input gets the chosen time, not only the last page; a time that
// cannot be set is ignored.
void ApplyFileTimestamp(const std::vector<std::string>& written) {
  FileTime time;
  if (gSettings.fileTimestamp == FileTimestamp::Original) {
    if (!GetModificationTime(gJob.currentFile, &time)) return;
  } else if (gSettings.fileTimestamp == FileTimestamp::Custom) {
    time.seconds = DateValueToEpochSeconds(gSettings.customTimestamp);
  } else {
    return;
  }
  for (const std::string& path : written) SetModificationTime(path, time);
}

}  // namespace

int CreateOutputSubfolders() {
  std::string path = gJob.outputFolder;
  const std::string& sub = gJob.relativeSubfolder;
  size_t from = 0;
  // Creates one level per slash, parents first: "a/b/" makes "a/", then "a/b/". Text after the
  // last slash is ignored, so the subfolder must end with '/'.
  for (size_t slash = sub.find('/'); slash != std::string::npos; slash = sub.find('/', from)) {
    path += sub.substr(from, slash - from) + "/";
    from = slash + 1;
    if (!IsFolder(path)) MakeFolder(path);
  }
  return 0;
}

int EnsureOutputSubfolder() {
  if (!IsFolder(gJob.outputFolder + gJob.relativeSubfolder)) CreateOutputSubfolders();
  return 0;
}

int ConvertFilesThread(int) {
  const WatermarkRunScope watermark;
  const bool debug = gJob.consoleRun && gJob.modeWord == "DEBUG";
  int32_t count = 0;
  int32_t converted = 0;
  int64_t duration = 0;
  const auto& items = InputFileMap.Items();
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].entry.added == 0) continue;
    if (!PassWorkerGate()) break;
    ++count;
    gJob.currentFile = items[i].path;
    gJob.relativeSubfolder = items[i].entry.relativeSubfolder;
    {
      ProgressLockGuard guard;
      gProgress.itemsProcessed = count;
      gProgress.currentItemText = gJob.currentFile;
      gProgress.previousItemDuration = duration;
    }
    if (gSettings.keepSubfolders) EnsureOutputSubfolder();
    if (debug) {
      PrintLine("Processing: " + gJob.currentFile);
      PrintLine("File Format: " + DetectFileFormat(gJob.currentFile));
    }
    gConvertResult.writtenPaths.clear();
    const int64_t t0 = MonotonicMs();
    if (ConvertImageFile()) {
      if (debug) PrintLine("[OK] Saving As: " + gJob.outputPath);
      ++converted;
      const int64_t elapsed = MonotonicMs() - t0;
      duration = elapsed < 1000 ? 1000 : elapsed;
      gJob.randomNumber = RandomBetween(1, 99999);
      gJob.counter += 1;
      if (gConvertResult.writtenPaths.empty() && !gJob.outputPath.empty()) {
        gConvertResult.writtenPaths.push_back(gJob.outputPath);
      }
      ApplyFileTimestamp(gConvertResult.writtenPaths);
    } else {
      duration = 0;
      if (debug) PrintLine("[ERROR] Unable to convert the file!");
    }
  }
  {
    ProgressLockGuard guard;
    gProgress.resultCount = converted;
  }
  return 0;
}
