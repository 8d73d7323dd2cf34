#include "app/custom_converter_window.h"

#include <gtest/gtest.h>

#include <string>

#include "app/dialog_answers.h"
#include "app/fake_opener.h"
#include "app/owner_main_window.h"
#include "app/maker_pages.h"
#include "core/conversion_job.h"
#include "platform/gui/drivers/user_drivers.h"
#include "platform/gui/window_layer.h"

namespace {

// Numbers of the window's controls, which must match those the window itself uses.
constexpr int kFromField = 359;
constexpr int kToField = 361;
constexpr int kSearchButton = 362;

class CustomConverterWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Drops dialog requests left by earlier tests, so that the checks on their number see only
    // this test's own.
    TakeDialogRequests();
    OpenOwnerMainWindow(temp_);
    OpenCustomConverterWindow();
    LetWindowSystemRun(20);
  }
  void TearDown() override {
    CloseWindow(kCustomConverterWindow);
    CloseOwnerMainWindow();
  }
  testutil::TempDir temp_;
};

TEST_F(CustomConverterWindowTest, OpensCentredWithTheCursorInFrom) {
  ASSERT_TRUE(IsWindowVisible(kCustomConverterWindow));
  EXPECT_EQ(GetWindowTitle(kCustomConverterWindow), "Find a File Converter");
  int x, y, w, h, mx, my, mw, mh;
  ASSERT_TRUE(GetWindowRect(kCustomConverterWindow, x, y, w, h));
  ASSERT_TRUE(GetWindowRect(kMainWindow, mx, my, mw, mh));
  EXPECT_EQ(w, 370);
  EXPECT_EQ(h, 60);
  EXPECT_NEAR(x + w / 2, mx + mw / 2, 4);
  EXPECT_FALSE(IsWindowEnabled(kMainWindow));
  // The user can type the first extension at once, without clicking into the field.
  EXPECT_EQ(GetActiveControl(kCustomConverterWindow), kFromField);
}

// Typed text is cleaned to ASCII letters and digits, letter case kept; whatever else is typed
// cannot reach the page's address.
TEST_F(CustomConverterWindowTest, SearchOpensThePageForTheCleanedExtensions) {
  // pair is the cleaned "from" and "to" joined by a dash, as it appears in the address.
  struct Case {
    const char* from;
    const char* to;
    const char* pair;
  };
  // In the second case the slashes, dots, ?, # and % are dropped one by one and the rest joined:
  // j, p, g, x, 2, F. The %2F is not decoded, it only loses its percent sign. The last literal is
  // split before F because F is a hex digit and would otherwise be read as part of the escape.
  const Case cases[] = {
      {".ico", "P N G!", "ico-PNG"},
      {"ico", "j/../p?g#x%2F", "ico-jpgx2F"},
      {"\xc3\xa9ico", "T\xc3\xaf" "F", "ico-TF"},  // non-ASCII letters go too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    // A new opener for each case, so that the one address expected is this case's own.
    FakeOpener opener;
    // A successful search closes the window, so every case after the first has to open it again.
    if (!IsWindowOpen(kCustomConverterWindow)) {
      OpenCustomConverterWindow();
      LetWindowSystemRun(20);
    }
    ASSERT_TRUE(TypeText(kFromField, c.from));
    ASSERT_TRUE(TypeText(kToField, c.to));
    ASSERT_TRUE(ClickControl(kSearchButton));
    DeliverEvents();
    const auto opened = opener.Opened(1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://" + MakerWebHost() + "/find/" + c.pair + "/");
    // The job must hold the cleaned extensions, not the text as typed.
    EXPECT_EQ(gJob.converterFrom + "-" + gJob.converterTo, c.pair);
    EXPECT_FALSE(IsWindowOpen(kCustomConverterWindow));
    EXPECT_TRUE(IsWindowEnabled(kMainWindow));
  }
  EXPECT_TRUE(TakeDialogRequests().empty());
}

TEST_F(CustomConverterWindowTest, EnterActsAsSearch) {
  FakeOpener opener;
  ASSERT_TRUE(TypeText(kFromField, "ico"));
  ASSERT_TRUE(TypeText(kToField, "bmp"));
  ASSERT_TRUE(PressKey(kCustomConverterWindow, kKeyReturn));
  DeliverEvents();
  const auto opened = opener.Opened(1);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "https://" + MakerWebHost() + "/find/ico-bmp/");
  EXPECT_FALSE(IsWindowOpen(kCustomConverterWindow));
}

TEST_F(CustomConverterWindowTest, AnEmptyFieldWarnsAndKeepsTheWindowOpen) {
  struct Case {
    const char* from;
    const char* to;
  };
  // Either field alone or both may be empty. ".!? -" has no letter or digit, so nothing is left
  // after cleaning and it counts as empty too.
  const Case cases[] = {{"ico", ""}, {"ico", ".!? -"}, {"", "png"}, {"", ""}};
  FakeOpener opener;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + "|" + c.to);
    // The window stays open between cases with its old text in the fields, so the text is replaced
    // rather than typed after it.
    ASSERT_TRUE(ReplaceText(kFromField, c.from));
    ASSERT_TRUE(ReplaceText(kToField, c.to));
    // Queued before the click, because the warning needs its answer while the click is being
    // handled.
    QueueDialogAnswer(ButtonAnswer(kAnswerOk));
    ASSERT_TRUE(ClickControl(kSearchButton));
    DeliverEvents();
    const auto asked = TakeDialogRequests();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "Warning");
    EXPECT_EQ(asked[0].text, "Please, fill all required fields and try again!");
    EXPECT_TRUE(asked[0].flags & kBoxIconWarning);
    EXPECT_TRUE(IsWindowVisible(kCustomConverterWindow));
    EXPECT_FALSE(IsWindowEnabled(kMainWindow));
  }
  // One opener watches all four cases, so a page opened by any of them would show here.
  EXPECT_TRUE(opener.OpenedAfterPause().empty());
}

TEST_F(CustomConverterWindowTest, EscAndTheCloseBoxCloseWithoutOpeningAnything) {
  FakeOpener opener;
  // Both fields get valid text, so a way out that wrongly acted as a search would have a page to
  // open.
  ASSERT_TRUE(TypeText(kFromField, "ico"));
  ASSERT_TRUE(TypeText(kToField, "png"));
  ASSERT_TRUE(PressKey(kCustomConverterWindow, kKeyEscape));
  DeliverEvents();
  EXPECT_FALSE(IsWindowOpen(kCustomConverterWindow));
  EXPECT_TRUE(IsWindowEnabled(kMainWindow));

  OpenCustomConverterWindow();
  LetWindowSystemRun(20);
  ASSERT_TRUE(TypeText(kFromField, "ico"));
  ASSERT_TRUE(TypeText(kToField, "png"));
  ASSERT_TRUE(CloseWindowAsUser(kCustomConverterWindow));
  DeliverEvents();
  EXPECT_FALSE(IsWindowOpen(kCustomConverterWindow));
  EXPECT_TRUE(IsWindowEnabled(kMainWindow));
  EXPECT_TRUE(opener.OpenedAfterPause().empty());
}

}  // namespace
