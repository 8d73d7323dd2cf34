// The record of the current work: paths, the output target and the per-file naming values.
#pragma once

#include <cstdint>
#include <string>

struct OutputTarget {
  int32_t formatId = 0;   // FreeImage format, or the DevIL type code for psd, dds and pcx
  std::string extension;  // one of OutputExtensionList
  int32_t bitsPerPixel = 0;  // 0 = automatic
  int32_t saveFlags = 0;
  uint8_t automaticDepth = 0;  // when set, the depth step stores its choice in bitsPerPixel
};

struct ConversionJob {
  std::string programFolder;  // ends with '/'
  std::string currentFile;
  std::string inputFolder;  // ends with '/'
  std::string relativeSubfolder;
  std::string outputPath;
  std::string tempOutputPath;
  std::string outputFolder;  // ends with '/'
  int32_t randomNumber = 0;  // "%rnd%", 1..99999
  int32_t counter = 0;       // "%n%"
  std::string runInputFormat;
  int32_t sourceBitDepth = 0;
  OutputTarget target;
  int32_t interfaceChange = 0;  // 0 nothing, 1 theme changed, 2 icon size changed
  uint8_t consoleRun = 0;
  std::string modeWord;  // "DEBUG", "T" or empty
  int32_t imageWidth = 0;
  int32_t imageHeight = 0;
  int32_t frameNumber = 0;  // counted from 1
  std::string converterFrom;
  std::string converterTo;
  int8_t preferencesStartPage = 0;
};

extern ConversionJob gJob;

// Starts a fresh job; keeps the mode word, image values and converter query.
int NewSession();

// A whole random number in [low, high], both included.
int32_t RandomBetween(int32_t low, int32_t high);
