// A conversion run hands back everything it took: no file descriptor and no thread outlives it,
// whatever the writer and whether the icons were good or broken.
#include "core/convert_files_thread.h"
#include "core/input_files.h"
#include "core/progress_state.h"
#include "queue_fixture.h"
#include "support/ico_writer.h"
#include "support/test_util.h"

#include <IL/il.h>
#include <IL/ilu.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

size_t CountEntries(const char* folder) {
  size_t n = 0;
  for (auto it = fs::directory_iterator(folder); it != fs::directory_iterator(); ++it) ++n;
  return n;
}

class RunResourcesTest : public QueueTest {
 protected:
  void SetUp() override {
    QueueTest::SetUp();
    // What Main does before any conversion.
    ilInit();
    iluInit();
  }
};

TEST_F(RunResourcesTest, NoDescriptorOrThreadOutlivesARun) {
  fs::create_directories(root_ + "in");
  for (const auto& e : fs::directory_iterator(testutil::SourcePath("samples")))
    fs::copy_file(e.path(), root_ + "in/" + e.path().filename().string());
  for (const auto& e : fs::directory_iterator(testutil::SourcePath("tests/data/malformed")))
    fs::copy_file(e.path(), root_ + "in/" + e.path().filename().string());

  // One FreeImage writer, the DevIL writer, the exact-palette writer, OpenJPEG (the samples'
  // small frames), jxrlib and the icon writers.
  for (const char* extension : {"png", "psd", "bmp", "j2k", "jxr", "ico"}) {
    SCOPED_TRACE(extension);
    SetDefaultSettings(1);
    NewSession();
    gJob.consoleRun = 1;
    gJob.inputFolder = root_ + "in/";
    gJob.outputFolder = root_ + "out_" + extension + "/";
    fs::create_directories(gJob.outputFolder);
    gSettings.bmpBpp = 8;
    gSettings.bmpColorTable = 1;
    ASSERT_TRUE(FillOutputTarget(extension, gJob.target));
    for (const auto& e : fs::directory_iterator(root_ + "in")) AddInputFile(e.path().string());

    const size_t fds = CountEntries("/proc/self/fd");
    const size_t threads = CountEntries("/proc/self/task");
    RunWorker(ConvertFilesThread, WorkerKind::Conversion);
    EXPECT_EQ(CountEntries("/proc/self/fd"), fds);
    EXPECT_EQ(CountEntries("/proc/self/task"), threads);
    EXPECT_FALSE(fs::is_empty(gJob.outputFolder));
    InputFileMap.Clear();
  }
}

}  // namespace
