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

#include <optional>

namespace {

// Status does not look at quiet; callers test it, so that the lines telling of an incomplete
// conversion still appear in a quiet run. Debug and Block test their own flag and print whether or
// not the run is quiet.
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

// The checks that can refuse a run, in the order the listing shows what each checks.
enum class RunCheck {
  Input, Output, Conversion, Format, Width, Height, Brightness, Contrast, Gamma, Watermark
};

struct Refusal {
  RunCheck at;
  std::string text;  // what follows "Error: "
};

// Relative folders are the user's: on Linux the program folder is an install or build folder,
// never where icons are worked on, so the working folder stands where the rules put it.
std::string FolderError(std::string& folder, const char* which) {
  switch (NormaliseFolder(folder, GetWorkingFolder())) {
    case FolderCheck::Ok: break;
    case FolderCheck::Incorrect: return std::string("Incorrect ") + which + " folder";
    case FolderCheck::Invalid: return std::string("Invalid ") + which + " folder";
  }
  return {};
}

int32_t OutputBpp(const std::string& extension) {
  // An extension without a depth setting reads as 0, the automatic depth.
  const int32_t* bpp = OutputBppSetting(gSettings, extension);
  return bpp ? *bpp : 0;
}

// The colour correction values, each held to its setting's range, in listing order.
struct AdjustmentCheck {
  RunCheck at;
  const char* key;
  const char* error;
};
constexpr AdjustmentCheck kAdjustmentChecks[] = {
    {RunCheck::Brightness, "Image Brightness", "Invalid brightness value"},
    {RunCheck::Contrast, "Image Contrast", "Invalid contrast value"},
    {RunCheck::Gamma, "Image Gamma", "Invalid gamma value"},
};

// The values a format, the transforms and the watermark need, checked in listing order. Loads the
// watermark font when the run draws text, as the run then uses it.
std::optional<Refusal> CheckRunValues(const AppSettings& s, const std::string& extension) {
  if (!IsValidBpp(extension, OutputBpp(extension))) {
    return Refusal{RunCheck::Format, "Invalid " + extension + "-bpp value"};
  }
  // The number options of a format are its qualities.
  for (const FormatOption& option : FindOutputFormat(extension)->options) {
    const SettingDef* def = option.key ? FindSetting("Output", option.key) : nullptr;
    if (option.kind != FormatOptionKind::Number || def == nullptr) continue;
    if (!InSettingRange(s, *def)) {
      std::string name = ToLowerAscii(option.key);
      for (char& c : name) {
        if (c == ' ') c = '-';
      }
      return Refusal{RunCheck::Format, "Invalid " + name + " value"};
    }
  }
  if (s.doImageResize) {
    if (s.imageWidth == 0) return Refusal{RunCheck::Width, "Invalid width value"};
    if (s.imageHeight == 0) return Refusal{RunCheck::Height, "Invalid height value"};
  }
  if (s.doImageColorCorrection) {
    for (const AdjustmentCheck& check : kAdjustmentChecks) {
      if (!InSettingRange(s, *FindSetting("Adjustment", check.key))) {
        return Refusal{check.at, check.error};
      }
    }
  }
  if (s.doWatermark == WatermarkKind::Text) {
    // The font of "Font", "Font Size", "Font Style" and "Font Effect", into the shared slot.
    if (!LoadWatermarkFont()) return Refusal{RunCheck::Watermark, "Invalid watermark font"};
  } else if (s.doWatermark == WatermarkKind::Picture) {
    if (GetFileSize(s.wmImage) <= 0) return Refusal{RunCheck::Watermark, "Invalid watermark image"};
  }
  return std::nullopt;
}

// Resolves the input (a file or a folder), the output folder and the conversion type into gJob,
// then checks the values; the first refusal, if any. outputShown gets the output folder as given
// or defaulted, before it is made absolute.
std::optional<Refusal> CheckRun(std::string& outputShown) {
  const bool fileInput = !ExtensionUnlessHiddenOrBlank(gJob.inputFolder).empty();
  if (fileInput) {
    gJob.currentFile = gJob.inputFolder;
    gJob.inputFolder.clear();
    if (GetFileSize(gJob.currentFile) <= 0) return Refusal{RunCheck::Input, "Invalid input file"};
  } else if (std::string error = FolderError(gJob.inputFolder, "input"); !error.empty()) {
    return Refusal{RunCheck::Input, error};
  }

  if (gJob.outputFolder.empty()) {
    gJob.outputFolder = FolderPart(fileInput ? gJob.currentFile : gJob.inputFolder);
  }
  outputShown = gJob.outputFolder;
  if (std::string error = FolderError(gJob.outputFolder, "output"); !error.empty()) {
    return Refusal{RunCheck::Output, error};
  }

  if (gJob.runInputFormat.empty() && !InputExtensionList.empty()) {
    gJob.runInputFormat = InputExtensionList.front();
  }
  std::string& extension = gJob.target.extension;
  if (extension.empty() && !OutputExtensionList.empty()) extension = OutputExtensionList.front();
  if (!IsOutputFormat(extension)) return Refusal{RunCheck::Conversion, "Invalid conversion type"};
  return CheckRunValues(gSettings, extension);
}

// The debug listing of the run up to the check that refused it, or whole.
void ListRun(const Run& run, const std::string& inputShown, const std::string& outputShown,
             const std::optional<Refusal>& refusal) {
  const AppSettings& s = gSettings;
  auto stopsAt = [&](RunCheck check) { return refusal && refusal->at == check; };
  run.Debug("Input: " + inputShown);
  if (stopsAt(RunCheck::Input)) return;
  run.Debug("Output: " + outputShown);
  if (stopsAt(RunCheck::Output)) return;
  run.Debug("Conversion: " + gJob.target.extension);
  if (stopsAt(RunCheck::Conversion)) return;

  run.Block(ListingBlock::InputOptions);
  run.Block(ListingBlock::Format);
  if (stopsAt(RunCheck::Format)) return;
  if (s.doImageRotation) run.Block(ListingBlock::Rotation);
  if (s.doImageResize) {
    run.Block(ListingBlock::Width);
    if (stopsAt(RunCheck::Width)) return;
    run.Block(ListingBlock::Height);
    if (stopsAt(RunCheck::Height)) return;
    run.Block(ListingBlock::ResizeRest);
  }
  run.Block(ListingBlock::Flip);
  if (s.doImageColorCorrection) {
    run.Block(ListingBlock::Brightness);
    if (stopsAt(RunCheck::Brightness)) return;
    run.Block(ListingBlock::Contrast);
    if (stopsAt(RunCheck::Contrast)) return;
    run.Block(ListingBlock::Gamma);
    if (stopsAt(RunCheck::Gamma)) return;
    run.Block(ListingBlock::Invert);
  }
  run.Block(ListingBlock::Greyscale);
  if (s.doImageThreshold) run.Block(ListingBlock::Threshold);
  if (s.doImageDither) run.Block(ListingBlock::Dither);
  run.Block(ListingBlock::Frame);

  run.Block(ListingBlock::WatermarkType);
  if (s.doWatermark == WatermarkKind::Text) run.Block(ListingBlock::TextWatermark);
  else if (s.doWatermark == WatermarkKind::Picture) run.Block(ListingBlock::ImageWatermark);
  if (stopsAt(RunCheck::Watermark)) return;
  run.Block(ListingBlock::Naming);
}

}  // namespace

int RunCommandLineConversion(uint8_t quiet) {
  Run run;
  run.quiet = quiet != 0;
  run.debug = gJob.modeWord == "DEBUG";
  AppSettings& s = gSettings;

  if (!run.quiet) run.Status("General", "Preparing");
  const std::string inputShown = gJob.inputFolder;
  std::string outputShown;
  const std::optional<Refusal> refusal = CheckRun(outputShown);
  ListRun(run, inputShown, outputShown, refusal);
  if (refusal) {
    PrintLine("Error: " + refusal->text);
    return 0;
  }

  const std::string& extension = gJob.target.extension;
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
