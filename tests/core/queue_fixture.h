// A temporary folder tree and a fresh session for the input-queue and worker tests.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/app_settings.h"
#include "core/conversion_job.h"
#include "core/format_lists.h"
#include "core/input_formats.h"
#include "core/output_formats.h"
#include "core/input_file_map.h"
#include "core/progress_state.h"
#include "platform/file_system.h"
#include "support/test_util.h"

class QueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedSettings_ = gSettings;
    BuildExtensionLists();
    InitInputFormats();
    InitOutputFormats();
    SetDefaultSettings(1);
    NewSession();
    gJob.consoleRun = 1;
    gJob.modeWord.clear();
    ResetProgressResult();
  }
  void TearDown() override {
    InputFileMap.Clear();
    gSettings = savedSettings_;
  }

  // Writes a file (folders on the way are made) and returns its full path.
  std::string Put(const std::string& relative, const std::string& data = "x") {
    std::filesystem::create_directories(std::filesystem::path(root_ + relative).parent_path());
    EXPECT_TRUE(WriteWholeFile(root_ + relative, data));
    return root_ + relative;
  }

  static std::vector<std::string> QueuedPaths() {
    std::vector<std::string> paths;
    InputFileMap.ForEach([&](const std::string& p, const InputFileEntry&) { paths.push_back(p); });
    return paths;
  }

  testutil::TempDir temp_;
  const std::string root_ = temp_.path();
  AppSettings savedSettings_;
};
