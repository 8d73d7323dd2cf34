#include "app/uninstall_prompt.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/maker_pages.h"
#include "core/ui_texts.h"
#include "platform/gui/drivers/user_drivers.h"
#include "platform/gui/window_layer.h"
#include "support/recording_opener.h"

namespace {

class UninstallPromptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string failure;
    ASSERT_TRUE(StartWindowSystem(&failure)) << failure;
    LoadUiTexts();
  }
  void TearDown() override {
    SetWaitHook({});
    CloseWindow(kUninstallWindow);
    ClearWindowEvents();
  }

  // Runs the prompt with `act` done as the user once the prompt waits for the first time.
  void RunActing(std::function<void()> act) {
    bool acted = false;
    // The lambda holds `acted` and `act` by reference, so the hook has to be removed before this
    // function returns. The flag is set ahead of act() so that a wait entered from within the
    // action cannot run it twice.
    SetWaitHook([&](int) {
      if (acted) return;
      acted = true;
      act();
    });
    RunUninstallPrompt();
    SetWaitHook({});
    // Without this, a prompt that returned before waiting would pass the cases that expect nothing
    // to open.
    EXPECT_TRUE(acted);
    EXPECT_FALSE(IsWindowOpen(kUninstallWindow));
  }
};

TEST_F(UninstallPromptTest, WindowShowsTheTickedBoxAndNext) {
  OpenUninstallWindow();
  ASSERT_TRUE(IsWindowOpen(kUninstallWindow));
  EXPECT_TRUE(IsWindowVisible(kUninstallWindow));
  EXPECT_EQ(GetWindowTitle(kUninstallWindow), "Uninstall");
  int x = 0, y = 0, w = 0, h = 0;
  ASSERT_TRUE(GetWindowRect(kUninstallWindow, x, y, w, h));
  EXPECT_EQ(w, 300);
  EXPECT_EQ(h, 100);
  // Centred on the screen, as there is no owner.
  int screenW = 0, screenH = 0, frameW = 0, frameH = 0;
  ASSERT_TRUE(GetScreenSize(screenW, screenH));
  ASSERT_TRUE(GetWindowFrameSize(kUninstallWindow, frameW, frameH));
  // The centre comes from the outer frame size, not from w and h. The halves are whole numbers, so
  // an odd size loses half a pixel, which the tolerance of 3 absorbs.
  EXPECT_NEAR(x + frameW / 2, screenW / 2, 3);
  EXPECT_NEAR(y + frameH / 2, screenH / 2, 3);

  struct Expected {
    int control;
    int x, y, w, h;
    const char* text;
  };
  const Expected controls[] = {{kUninstallCheckBox, 30, 20, 250, 20, "Full Uninstall - Visit Uninstall Center"},
                               {kUninstallNextButton, 200, 60, 80, 25, "Next"}};
  for (const Expected& c : controls) {
    SCOPED_TRACE(c.control);
    ASSERT_TRUE(GetControlRect(c.control, x, y, w, h));
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
    EXPECT_EQ(GetControlText(c.control), c.text);
  }
  // The box starts ticked, which is why Next alone opens the page in the cases below.
  EXPECT_EQ(GetControlState(kUninstallCheckBox), 1);
}

TEST_F(UninstallPromptTest, OnlyNextWithTheBoxTickedOpensThePage) {
  struct Case {
    const char* name;
    std::function<void()> act;
    bool opens;
  };
  const Case cases[] = {
      {"next", [] { ClickControl(kUninstallNextButton); }, true},
      {"clear, then next",
       [] {
         ClickControl(kUninstallCheckBox);
         ClickControl(kUninstallNextButton);
       },
       false},
      {"clear, tick again, then next",
       [] {
         ClickControl(kUninstallCheckBox);
         ClickControl(kUninstallCheckBox);
         ClickControl(kUninstallNextButton);
       },
       true},
      {"close box", [] { CloseWindowAsUser(kUninstallWindow); }, false},
      {"clear, then close box",
       [] {
         ClickControl(kUninstallCheckBox);
         CloseWindowAsUser(kUninstallWindow);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new opener for each case keeps one case's address from counting in the next.
    testutil::RecordingOpener opener;
    RunActing(c.act);
    const std::vector<std::string> opened = opener.Targets(c.opens ? 1 : 0);
    if (c.opens) {
      EXPECT_EQ(opened, std::vector<std::string>{UninstallPageAddress()});
    } else {
      EXPECT_TRUE(opened.empty());
    }
  }
  // The loop compares against UninstallPageAddress() itself, so its value is pinned here once.
  EXPECT_EQ(UninstallPageAddress(), "https://" + MakerWebHost() + "/glintrove/uninstall.html");
}

// Events of other windows neither end the prompt nor open anything.
TEST_F(UninstallPromptTest, OtherWindowsAreIgnored) {
  testutil::RecordingOpener opener;
  ASSERT_TRUE(OpenWindow(11, 0, 0, 100, 100, "other", kWindowCloseBox));
  RunActing([] {
    CloseWindowAsUser(11);
    // Clearing the box means the prompt's own Next opens nothing, so an address recorded here
    // could come only from the other window's event.
    ClickControl(kUninstallCheckBox);
    ClickControl(kUninstallNextButton);
  });
  // The fixture closes just the prompt's window, so this test closes its own.
  CloseWindow(11);
  EXPECT_TRUE(opener.Targets(0).empty());
}

}  // namespace
