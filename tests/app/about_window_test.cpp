#include "app/about_window.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "app/fake_opener.h"
#include "app/owner_main_window.h"
#include "app/maker_pages.h"
#include "core/build_constants.h"
#include "platform/gui/image_slots.h"
#include "platform/gui/drivers/user_drivers.h"
#include "platform/gui/window_layer.h"

namespace {

// The controls are reached by number only, so renumbering them in the window has to be repeated
// here.
constexpr int kBanner = 369;
constexpr int kTitleLine = 371;
constexpr int kWebLink = 376;
constexpr int kMailLink = 377;
constexpr int kOkButton = 381;

class AboutWindowTest : public ::testing::Test {
 protected:
  // The main window comes first because the about window is centred over it and disables it.
  void SetUp() override {
    OpenOwnerMainWindow(temp_);
    OpenAboutWindow();
    LetWindowSystemRun(20);
  }
  // The about window goes before its owner. The closing test ends with it already closed, so this
  // also runs on a closed window.
  void TearDown() override {
    CloseWindow(kAboutWindow);
    CloseOwnerMainWindow();
  }
  testutil::TempDir temp_;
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
  // Centres are compared, not corners, because the two windows differ in size.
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
  // The banner is the built-in picture of slot 0, shown unscaled across the top.
  const SlotImage* banner = GetImageSlot(0);
  ASSERT_NE(banner, nullptr);
  ASSERT_EQ(banner->width, 360);
  ASSERT_EQ(banner->height, 40);
  SlotImage shot;
  ASSERT_TRUE(GrabWindowImage(kAboutWindow, false, shot));
  // The lowest sampled row is 35, so the grabbed image must reach at least the banner's 40 rows
  // before it is indexed.
  ASSERT_GE(shot.height, 40);
  // One point each near the left end, the middle and the right end. Pixels lie row by row, so in a
  // 360 wide image (180, 20) is element 20 * 360 + 180 = 7380. The alpha byte is forced to FF on
  // both sides so that only the colours are compared.
  for (const auto& [px, py] : {std::pair{10, 5}, std::pair{180, 20}, std::pair{350, 35}}) {
    EXPECT_EQ(shot.argb[static_cast<size_t>(py) * shot.width + px] | 0xFF000000u,
              banner->argb[static_cast<size_t>(py) * 360 + px] | 0xFF000000u)
        << px << "," << py;
  }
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
    // The first way uses the window SetUp opened; each later one needs a new window because the
    // way before closed it.
    if (!IsWindowOpen(kAboutWindow)) {
      OpenAboutWindow();
      LetWindowSystemRun(20);
    }
    ASSERT_TRUE(way.act());
    DeliverEvents();
    EXPECT_FALSE(IsWindowOpen(kAboutWindow));
    EXPECT_TRUE(IsWindowEnabled(kMainWindow));
  }
}

TEST_F(AboutWindowTest, LinksOpenTheMakersPageAndMailAndKeepTheWindowOpen) {
  FakeOpener opener;
  ASSERT_TRUE(ClickControl(kWebLink));
  DeliverEvents();
  // Waiting for the first address before clicking the second link fixes the order in which
  // opened[0] and opened[1] are compared below.
  ASSERT_EQ(opener.Opened(1).size(), 1u);
  ASSERT_TRUE(ClickControl(kMailLink));
  DeliverEvents();
  const auto opened = opener.Opened(2);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], "https://" + MakerWebHost() + "/");
  EXPECT_EQ(opened[1], std::string("mailto:") + kMakerMailAddress);
  EXPECT_TRUE(IsWindowVisible(kAboutWindow));
  EXPECT_FALSE(IsWindowEnabled(kMainWindow));
}

}  // namespace
