// The three plain message boxes: title, text, icon and the one OK button, over the main window
// when it is open.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/dialog_answers.h"
#include "app/message_boxes.h"
#include "core/ui_texts.h"
#include "platform/gui/window_layer.h"

namespace {

// `show` holds the call back until its answer has been queued; the other fields are what the
// recorded request must contain.
struct BoxCase {
  std::function<void()> show;
  std::string title;
  std::string text;
  int flags;
};

TEST(MessageBoxesTest, TitleTextIconAndButton) {
  LoadUiTexts();
  // Requests left by earlier tests are dropped, so that the counts of one below hold.
  TakeDialogRequests();
  const std::vector<BoxCase> cases = {
      {[] { ShowWarning("No input file(s) found."); }, "Warning", "No input file(s) found.",
       kBoxOk | kBoxIconWarning},
      {[] { ShowInfo("No Update", "You have the newest version."); }, "No Update",
       "You have the newest version.", kBoxOk | kBoxIconInfo},
      {[] { ShowError("Internet connection problems"); }, "Error", "Internet connection problems",
       kBoxOk | kBoxIconError},
  };
  for (const BoxCase& c : cases) {
    // The box takes its answer while it is being shown, so the answer must be waiting before
    // show() runs.
    QueueDialogAnswer(ButtonAnswer(kAnswerOk));
    c.show();
    const std::vector<DialogRequest> asked = TakeDialogRequests();
    ASSERT_EQ(asked.size(), 1u) << c.title;
    EXPECT_EQ(asked[0].kind, kDialogMessage);
    EXPECT_EQ(asked[0].title, c.title);
    EXPECT_EQ(asked[0].text, c.text);
    EXPECT_EQ(asked[0].flags, c.flags);
    EXPECT_EQ(asked[0].owner, -1);  // no main window open
  }
}

TEST(MessageBoxesTest, StandsOverTheMainWindowWhenItIsOpen) {
  LoadUiTexts();
  TakeDialogRequests();
  // A bare window under number 0 is enough to act as the main window: the box names it as owner,
  // where the test above gets -1.
  ASSERT_TRUE(OpenWindow(0, 0, 0, 510, 330, "Main", 0));
  QueueDialogAnswer(ButtonAnswer(kAnswerOk));
  ShowWarning("x");
  const std::vector<DialogRequest> asked = TakeDialogRequests();
  // Closed before the checks, because a failed ASSERT would leave the test with the window still
  // open.
  CloseWindow(0);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].owner, 0);
}

}  // namespace
