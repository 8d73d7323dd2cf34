// Main of the desktop test suites: the window system on the offscreen platform (no display
// needed), modal dialogs answered from the test's queue, and a dialog nobody queued an answer for
// fails the running test at once instead of waiting for a user.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/gui/window_layer.h"

namespace {

class WindowSystemEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::string failure;
    ASSERT_TRUE(StartWindowSystem(&failure)) << failure;
    UseQueuedDialogAnswers(true);
    SetMissingAnswerHandler([](const DialogRequest& request) {
      ADD_FAILURE() << "a dialog was asked with no queued answer: kind " << request.kind
                    << ", title \"" << request.title << "\", text \"" << request.text << "\"";
    });
  }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new WindowSystemEnvironment);
  return RUN_ALL_TESTS();
}
