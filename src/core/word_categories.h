// The multiple-choice settings that have option words, by number. The command line parses and
// prints the words; the output-format table names the category of each format option with them.
#pragma once

namespace WordCategory {
enum : int {
  DdsLoadAs = 0,
  RawLoadAs = 1,
  FrameLoading = 2,
  ToneMapping = 3,
  CompressionMethod = 4,
  ColorTable = 5,
  ColorMode = 6,
  ChromaSubsampling = 7,
  JpegSaveAs = 8,
  RotationType = 9,
  SizeUnit = 10,
  ResizeType = 11,
  ResizeAlgorithm = 12,
  DitherAlgorithm = 13,
  FrameType = 14,      // printing only
  WatermarkType = 15,  // printing only
  FontStyle = 16,
  FontEffect = 17,
  TextAlignment = 18,
  WatermarkBoundary = 19,
  WatermarkPosition = 20,
  WatermarkSize = 21,
  FileTimestamp = 22,
};
}  // namespace WordCategory

constexpr int kOptionWordCategoryCount = 23;
