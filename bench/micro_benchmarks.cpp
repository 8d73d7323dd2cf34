// Micro-benchmarks of the hot paths: one frame through the whole pipeline, the output name, the
// input queue and the text lookup. Run through bench/run.sh or on their own.
#include "core/app_settings.h"
#include "core/conversion_job.h"
#include "core/convert_image.h"
#include "core/format_lists.h"
#include "core/input_file_map.h"
#include "core/input_files.h"
#include "core/input_formats.h"
#include "core/output_formats.h"
#include "core/output_naming.h"
#include "core/progress_state.h"
#include "core/ui_texts.h"
#include "resources/ui_text_table.h"
#include "support/ico_writer.h"
#include "support/test_util.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One scratch folder per process, removed when it ends.
const testutil::TempDir& Work() {
  static testutil::TempDir scratch;
  return scratch;
}

// The format lists and texts are built once per process, while settings and session are reset on
// every call, so a benchmark that changes gSettings or gJob does not pass its values on. Callers
// set their own job fields after this call, not before.
void StartSession() {
  static bool once = [] {
    BuildExtensionLists();
    InitInputFormats();
    InitOutputFormats();
    LoadUiTexts();
    return true;
  }();
  (void)once;
  SetDefaultSettings(1);
  NewSession();
  gJob.consoleRun = 1;
}

void SetTarget(const std::string& extension) { FillOutputTarget(extension, gJob.target); }

// One frame of each common kind, each into the format users convert it to most.
void BM_PerFramePipeline(benchmark::State& state) {
  struct Kind {
    const char* label;
    const char* extension;
    // A plain function pointer is enough because the lambdas capture nothing; the picture is built
    // just for the kind being measured.
    icotest::Entry (*make)();
  };
  static const Kind kinds[] = {
      {"32-bit 48 px to png", "png",
       [] { return icotest::BmpEntry(icotest::SampleArt(48, 48), 32); }},
      {"png 256 px to png", "png", [] { return icotest::PngEntry(icotest::SampleArt(256, 256)); }},
      {"8-bit 32 px to bmp", "bmp",
       [] { return icotest::BmpEntry(icotest::SampleArt(32, 32), 8); }},
      {"32-bit 48 px to jpg", "jpg",
       [] { return icotest::BmpEntry(icotest::SampleArt(48, 48), 32); }},
  };
  // The argument is used as an index without a check, so the DenseRange at the registration has to
  // match the table: 0 to 3 for four kinds.
  const Kind& kind = kinds[state.range(0)];
  state.SetLabel(kind.label);
  StartSession();
  const std::string icon = Work().path() + "frame" + std::to_string(state.range(0)) + ".ico";
  icotest::WriteIco(icon, {kind.make()});
  const std::string out = Work().path() + "out/";
  fs::create_directories(out);
  for (auto _ : state) {
    // The job is filled again inside the loop, so each iteration starts from the same input,
    // folder and target whatever the previous conversion left in gJob. The cost of these
    // assignments is part of the measured time.
    gJob.currentFile = icon;
    gJob.outputFolder = out;
    SetTarget(kind.extension);
    if (!ConvertImageFile()) state.SkipWithError("conversion failed");
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PerFramePipeline)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_BuildOutputName(benchmark::State& state) {
  StartSession();
  gJob.currentFile = "/data/icons/toolbar/Application Window.ico";
  gJob.inputFolder = "/data/icons/";
  gJob.outputFolder = "/tmp/out/";
  SetTarget("png");
  gJob.frameNumber = 3;
  gJob.imageWidth = 48;
  gJob.imageHeight = 48;
  gJob.sourceBitDepth = 32;
  // With argument 0 the mask stays as StartSession set it; argument 1 measures a longer mask with
  // many placeholders. The label set below shows which mask a result belongs to.
  if (state.range(0)) gSettings.filenameMask = "%filename[u]%_%width%x%height%_%frame%_%n%.%ext%";
  for (auto _ : state) benchmark::DoNotOptimize(BuildOutputName());
  state.SetLabel(gSettings.filenameMask);
}
BENCHMARK(BM_BuildOutputName)->Arg(0)->Arg(1);

// 100,000 real files in 100 folders, made once.
const std::vector<std::string>& QueuePaths() {
  static const std::vector<std::string> paths = [] {
    std::vector<std::string> p;
    p.reserve(100000);
    for (int d = 0; d < 100; ++d) {
      const std::string folder = Work().path() + "queue/" + std::to_string(d) + "/";
      fs::create_directories(folder);
      for (int f = 0; f < 1000; ++f) {
        p.push_back(folder + "icon" + std::to_string(f) + ".ico");
        // The temporary stream is closed at the end of the statement, so making 100,000 files
        // never holds more than one of them open.
        std::ofstream(p.back()) << 'x';
      }
    }
    return p;
  }();
  return paths;
}

void BM_AddInputFile100k(benchmark::State& state) {
  // Fetched before the timed loop, so creating the files on the first call is not measured.
  const std::vector<std::string>& paths = QueuePaths();
  StartSession();
  gJob.inputFolder = Work().path() + "queue/";
  for (auto _ : state) {
    // Each pass starts from an empty map, so the size check counts this pass alone. The clearing
    // is timed together with the adds.
    InputFileMap.Clear();
    for (const std::string& path : paths) AddInputFile(path);
    if (InputFileMap.Size() != paths.size()) state.SkipWithError("not every file was accepted");
  }
  InputFileMap.Clear();
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(paths.size()));
}
BENCHMARK(BM_AddInputFile100k)->Unit(benchmark::kMillisecond);

void BM_GetUiText(benchmark::State& state) {
  StartSession();
  std::vector<std::pair<std::string, std::string>> lookups;
  std::string group;
  for (size_t i = 0; i < kStoredUiTextCount; ++i) {
    const std::string key = kStoredUiTexts[i].key;
    if (key == "_END_") break;
    // A group row carries the group's name in its text and applies to the rows after it: a group
    // row with the text About followed by the key Title gives the pair About, Title.
    if (key == "_GROUP_") {
      group = kStoredUiTexts[i].text;
      continue;
    }
    lookups.emplace_back(group, key);
  }
  size_t i = 0;
  for (auto _ : state) {
    // The index wraps around, so the lookups are spread over the whole table instead of repeating
    // one entry. The modulo needs at least one collected pair.
    const auto& [g, k] = lookups[i++ % lookups.size()];
    benchmark::DoNotOptimize(GetUiText(g, k));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetUiText);

// The line count that sizes the list import's progress bar, over a 32 MiB list in the page cache.
void BM_CountFileLines(benchmark::State& state) {
  const std::string path = Work().File("count_lines.txt");
  // Written once per process, as the library may call this function several times. A line is 60
  // bytes, so the loop stops after 559,241 lines at 33,554,460 bytes, 28 more than 32 MiB; the
  // throughput below therefore uses the real file size. The stream closes when the lambda returns,
  // before that size is read.
  static bool written = [&path] {
    std::ofstream out(path, std::ios::binary);
    const std::string line = "/home/user/pictures/icons/some/folder/name/a-file-name.ico\r\n";
    for (size_t size = 0; size < (32u << 20); size += line.size()) out << line;
    return true;
  }();
  (void)written;
  const int64_t bytes = static_cast<int64_t>(fs::file_size(path));
  for (auto _ : state) benchmark::DoNotOptimize(CountFileLines(path));
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_CountFileLines)->Unit(benchmark::kMillisecond);

// The export worker writing 100,000 rows through the temporary file.
void BM_ExportList100k(benchmark::State& state) {
  StartSession();
  std::vector<std::string> rows;
  for (int i = 0; i < 100000; ++i) rows.push_back("/home/user/icons/" + std::to_string(i) + ".ico");
  SetExportRows(rows);
  gJob.currentFile = Work().File("export.txt");
  for (auto _ : state) {
    // Clears the result of the previous run, so each export starts from the same progress state.
    ResetProgressResult();
    benchmark::DoNotOptimize(RunWorker(ExportListThread, WorkerKind::Import));
  }
  // Leaves no export rows set for whatever runs next in this process.
  SetExportRows({});
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rows.size()));
}
BENCHMARK(BM_ExportList100k)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
