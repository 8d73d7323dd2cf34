/*
 * Owns the one job record and resets it for a new run: NewSession clears the paths and output
 * target, restarts the naming values, empties the input queue and rebuilds the input extension
 * list.
 */
#include "core/conversion_job.h"

#include <random>

#include "core/input_file_map.h"
#include "core/input_formats.h"
#include "platform/program_path.h"

ConversionJob gJob;

int32_t RandomBetween(int32_t low, int32_t high) {
  // Seeded on the first call only; low must not exceed high.
  static std::mt19937 engine{std::random_device{}()};
  return std::uniform_int_distribution<int32_t>(low, high)(engine);
}

int NewSession() {
  ConversionJob& j = gJob;
  j.programFolder = GetProgramFolder();
  j.consoleRun = 0;
  j.interfaceChange = 0;
  j.randomNumber = RandomBetween(1, 99999);
  j.counter = 1;
  j.runInputFormat.clear();
  j.currentFile.clear();
  j.inputFolder.clear();
  j.relativeSubfolder.clear();
  j.outputPath.clear();
  j.tempOutputPath.clear();
  j.outputFolder.clear();
  j.target.extension.clear();
  j.sourceBitDepth = 0;
  j.target.bitsPerPixel = 0;
  j.target.automaticDepth = 0;
  j.target.formatId = 0;
  j.target.saveFlags = 0;
  j.preferencesStartPage = 0;
  InputFileMap.Clear();
  BuildInputExtensionList();
  return 0;
}
