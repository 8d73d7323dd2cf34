#include "app/about_window.h"

#include <gtest/gtest.h>

#include <string>

#include "app/fake_opener.h"
#include "app/maker_pages.h"
#include "core/build_constants.h"
#include "core/ui_texts.h"
#include "platform/gui/image_slots.h"
#include "platform/gui/window_layer.h"

namespace {

constexpr int kMainWindow = 0;
constexpr int kAboutWindow = 8;
constexpr int kBanner = 369;
constexpr int kTitleLine = 371;
constexpr int kWebLink = 376;
constexpr int kMailLink = 377;
constexpr int kOkButton = 381;

// The main window's events go nowhere here; the About window's reach its handler, as the main
// loop hands them over.
void DeliverAboutEvents() {
  LetWindowSystemRun(20);
  while (PendingWindowEvents() > 0) {
    const WindowEvent event = PollWindowEvent();
    if (event.window == kAboutWindow) HandleAboutEvent(event);
  }
}

class AboutWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadUiTexts();
    SlotImage banner;
    banner.width = 360;
    banner.height = 40;
    banner.argb.assign(360 * 40, 0xFF2060A0u);
    SetImageSlot(0, banner);
    ASSERT_TRUE(OpenWindow(kMainWindow, 100, 80, 510, 330, "main", kWindowCloseBox));
    ActivateWindow(kMainWindow);
    LetWindowSystemRun(20);
    OpenAboutWindow();
    LetWindowSystemRun(20);
  }
  void TearDown() override {
    CloseWindow(kAboutWindow);
    CloseWindow(kMainWindow);
    ClearImageSlot(0);
    ClearWindowEvents();
  }
};

TEST_F(AboutWindowTest, OpensCentredOverTheDisabledMainWindow) {
  ASSERT_TRUE(IsWindowVisible(kAboutWindow));
  EXPECT_EQ(GetWindowTitle(kAboutWindow), "About...");
  int x, y, w, h;
  ASSERT_TRUE(GetWindowRect(kAboutWindow, x, y, w, h));
  EXPECT_EQ(w, 360);
  EXPECT_EQ(h, 240);
  int mx, my, mw, mh;
  ASSERT_TRUE(GetWindowRect(kMainWindow, mx, my, mw, mh));
  EXPECT_NEAR(x + w / 2, mx + mw / 2, 4);
  EXPECT_NEAR(y + h / 2, my + mh / 2, 16);  // title bars may differ a little

  EXPECT_FALSE(IsWindowEnabled(kMainWindow));
  EXPECT_TRUE(IsWindowEnabled(kAboutWindow));
  EXPECT_EQ(GetControlText(kTitleLine), "Pellucimorph Glintrove 2.6");
  EXPECT_EQ(GetControlText(kWebLink), MakerWebHost());
  EXPECT_EQ(GetControlText(kMailLink), kMakerMailAddress);
  int bx, by, bw, bh;
  ASSERT_TRUE(GetControlRect(kBanner, bx, by, bw, bh));
  EXPECT_EQ(bx, 0);
  EXPECT_EQ(by, 0);
  EXPECT_EQ(bw, 360);
  EXPECT_EQ(bh, 40);
}

// Every way out closes it and gives the main window back.
TEST_F(AboutWindowTest, OkEnterEscAndTheCloseBoxCloseIt) {
  struct Way {
    const char* name;
    bool (*act)();
  };
  const Way ways[] = {
      {"OK", [] { return ClickControl(kOkButton); }},
      {"Enter", [] { return PressKey(kAboutWindow, kKeyReturn); }},
      {"Esc", [] { return PressKey(kAboutWindow, kKeyEscape); }},
      {"close box", [] { return CloseWindowAsUser(kAboutWindow); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    if (!IsWindowOpen(kAboutWindow)) {
      OpenAboutWindow();
      LetWindowSystemRun(20);
    }
    ASSERT_TRUE(way.act());
    DeliverAboutEvents();
    EXPECT_FALSE(IsWindowOpen(kAboutWindow));
    EXPECT_TRUE(IsWindowEnabled(kMainWindow));
  }
}

TEST_F(AboutWindowTest, LinksOpenTheMakersPageAndMailAndKeepTheWindowOpen) {
  FakeOpener opener;
  ASSERT_TRUE(ClickControl(kWebLink));
  DeliverAboutEvents();
  ASSERT_EQ(opener.Opened(1).size(), 1u);
  ASSERT_TRUE(ClickControl(kMailLink));
  DeliverAboutEvents();
  const auto opened = opener.Opened(2);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], "https://" + MakerWebHost() + "/");
  EXPECT_EQ(opened[1], std::string("mailto:") + kMakerMailAddress);
  EXPECT_TRUE(IsWindowVisible(kAboutWindow));
  EXPECT_FALSE(IsWindowEnabled(kMainWindow));
}

}  // namespace
