#include "cli/batch_driver.h"

#include "cli/debug_listing.h"
#include "cli/option_words.h"
#include "core/app_settings.h"
#include "core/conversion_job.h"
#include "core/convert_files_thread.h"
#include "core/format_lists.h"
#include "core/input_files.h"
#include "core/output_formats.h"
#include "core/progress_state.h"
#include "core/ui_texts.h"
#include "core/watermark_step.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <cmath>

namespace {

struct Run {
  bool debug = false;
  bool quiet = false;

  void Status(const char* group, const char* key, const std::string& s1 = {},
              const std::string& s2 = {}) const {
    PrintLine(FillMessageArgs(GetUiText(group, key), s1, s2, "", ""));
  }
  void Debug(const std::string& line) const {
    if (debug) PrintLine(line);
  }
  void Block(ListingBlock block) const {
    if (!debug) return;
    for (const std::string& line : DebugListingLines(block, gSettings, gJob.target.extension)) {
      PrintLine(line);
    }
  }
};

// Prints the error line; the caller returns at once.
int Fail(const std::string& text) {
  PrintLine("Error: " + text);
  return 0;
}

// Relative folders are the user's: on Linux the program folder is an install or build folder,
// never where icons are worked on, so the working folder stands where the rules put it.
bool CheckFolder(std::string& folder, const char* which) {
  switch (NormaliseFolder(folder, GetWorkingFolder())) {
    case FolderCheck::Ok: return true;
    case FolderCheck::Incorrect: Fail(std::string("Incorrect ") + which + " folder"); return false;
    case FolderCheck::Invalid: Fail(std::string("Invalid ") + which + " folder"); return false;
  }
  return false;
}

int32_t OutputBpp(const std::string& extension) {
  const int32_t* bpp = OutputBppSetting(gSettings, extension);
  return bpp ? *bpp : 0;
}

}  // namespace

int RunCommandLineConversion(uint8_t quiet) {
  Run run;
  run.quiet = quiet != 0;
  run.debug = gJob.modeWord == "DEBUG";
  AppSettings& s = gSettings;

  if (!run.quiet) run.Status("General", "Preparing");
  run.Debug("Input: " + gJob.inputFolder);

  const bool fileInput = !ExtensionUnlessHiddenOrBlank(gJob.inputFolder).empty();
  if (fileInput) {
    gJob.currentFile = gJob.inputFolder;
    gJob.inputFolder.clear();
    if (GetFileSize(gJob.currentFile) <= 0) return Fail("Invalid input file");
  } else if (!CheckFolder(gJob.inputFolder, "input")) {
    return 0;
  }

  if (gJob.outputFolder.empty()) {
    gJob.outputFolder = FolderPart(fileInput ? gJob.currentFile : gJob.inputFolder);
  }
  run.Debug("Output: " + gJob.outputFolder);
  if (!CheckFolder(gJob.outputFolder, "output")) return 0;

  if (gJob.runInputFormat.empty() && !InputExtensionList.empty()) {
    gJob.runInputFormat = InputExtensionList.front();
  }
  std::string& extension = gJob.target.extension;
  if (extension.empty() && !OutputExtensionList.empty()) extension = OutputExtensionList.front();
  run.Debug("Conversion: " + extension);
  if (!IsOutputFormat(extension)) return Fail("Invalid conversion type");

  run.Block(ListingBlock::InputOptions);
  run.Block(ListingBlock::Format);
  if (!IsValidBpp(extension, OutputBpp(extension))) {
    return Fail("Invalid " + extension + "-bpp value");
  }
  // The number options of a format are its qualities, 1 to 100.
  for (const FormatOption& option : FindOutputFormat(extension)->options) {
    const SettingDef* def = option.key ? FindSetting("Output", option.key) : nullptr;
    if (option.kind != FormatOptionKind::Number || def == nullptr) continue;
    const int32_t value = GetSettingInt(s, *def);
    if (value < 1 || value > 100) {
      std::string name = ToLowerAscii(option.key);
      for (char& c : name) {
        if (c == ' ') c = '-';
      }
      return Fail("Invalid " + name + " value");
    }
  }

  if (s.doImageRotation) run.Block(ListingBlock::Rotation);
  if (s.doImageResize) {
    run.Block(ListingBlock::Width);
    if (s.imageWidth == 0) return Fail("Invalid width value");
    run.Block(ListingBlock::Height);
    if (s.imageHeight == 0) return Fail("Invalid height value");
    run.Block(ListingBlock::ResizeRest);
  }
  run.Block(ListingBlock::Flip);
  if (s.doImageColorCorrection) {
    run.Block(ListingBlock::Brightness);
    if (s.imageBrightness < -100 || s.imageBrightness > 100) {
      return Fail("Invalid brightness value");
    }
    run.Block(ListingBlock::Contrast);
    if (s.imageContrast < -100 || s.imageContrast > 100) return Fail("Invalid contrast value");
    run.Block(ListingBlock::Gamma);
    if (std::isnan(s.imageGamma) || s.imageGamma < 0.01f || s.imageGamma > 9.99f) {
      return Fail("Invalid gamma value");
    }
    run.Block(ListingBlock::Invert);
  }
  run.Block(ListingBlock::Greyscale);
  if (s.doImageThreshold) run.Block(ListingBlock::Threshold);
  if (s.doImageDither) run.Block(ListingBlock::Dither);
  run.Block(ListingBlock::Frame);

  run.Block(ListingBlock::WatermarkType);
  if (s.doWatermark == WatermarkKind::Text) {
    run.Block(ListingBlock::TextWatermark);
    // The font of "Font", "Font Size", "Font Style" and "Font Effect", into the shared slot.
    if (!LoadWatermarkFont()) {
      return Fail("Invalid watermark font");
    }
  } else if (s.doWatermark == WatermarkKind::Picture) {
    run.Block(ListingBlock::ImageWatermark);
    if (GetFileSize(s.wmImage) <= 0) return Fail("Invalid watermark image");
  }
  run.Block(ListingBlock::Naming);

  FillOutputTarget(extension, gJob.target);

  if (!run.quiet) run.Status("General", "Importing");
  int32_t imported = 0;
  ResetProgressResult();
  if (!gJob.inputFolder.empty()) {
    imported = RunWorker(ImportFolderThread, WorkerKind::Import);
  } else {
    const std::string listExtension = ToLowerAscii(ExtensionUnlessHiddenOrBlank(gJob.currentFile));
    if (listExtension == "txt" || listExtension == "lst") {
      imported = RunWorker(ImportListThread, WorkerKind::Import);
    } else {
      gProgress.resultCount = AddInputFile(gJob.currentFile) ? 1 : 0;
      imported = gProgress.resultCount;
    }
  }
  if (!run.quiet) run.Status("Msg", "Import complete", std::to_string(imported));

  int32_t converted = 0;
  if (imported == 0) {
    run.Status("Msg", "Conversion is not complete");
    run.Status("Msg", "Empty input files");
  } else {
    if (!run.quiet) run.Status("General", "Converting");
    converted = RunWorker(ConvertFilesThread, WorkerKind::Conversion);
    if (converted > 0) {
      if (!run.quiet) {
        run.Status("Msg", "Conversion complete");
        run.Status("Msg", "Files converted", std::to_string(converted), std::to_string(imported));
      }
    } else {
      run.Status("Msg", "Conversion is not complete");
    }
  }
  if (s.doWatermark == WatermarkKind::Text) ReleaseWatermarkFont();
  return 0;
}
