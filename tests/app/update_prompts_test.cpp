/*
 * Runs the complete update check, from the request to the message box and the opened page, with a
 * loopback server as the maker host and dialogs answered from a queue. Answers must be queued
 * before the call, because the check shows its boxes and uses the replies before it returns.
 * Afterwards ExpectBoxes takes the recorded dialogs, the server tells how many requests came, and
 * the opener tells which page was opened. The scheduled check puts its own question first and then
 * follows the same path.
 */
#include "app/update_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/dialog_answers.h"
#include "app/maker_pages.h"
#include "core/app_settings.h"
#include "core/ui_texts.h"
#include "platform/gui/window_layer.h"
#include "support/loopback_http_server.h"
#include "support/recording_opener.h"

namespace {

using testutil::LoopbackHttpServer;
using testutil::ServerScript;

constexpr int32_t kDay = 86400;

class UpdatePromptsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string failure;
    ASSERT_TRUE(StartWindowSystem(&failure)) << failure;
    // The tests cannot go on with real dialogs, as nobody is there to answer them.
    ASSERT_TRUE(UsingQueuedDialogAnswers());
    LoadUiTexts();
    // Drops requests recorded by earlier tests, so that ExpectBoxes counts from nothing.
    TakeDialogRequests();
    savedHost_ = MakerWebHost();
  }
  void TearDown() override {
    SetMakerWebHost(savedHost_);
    // An answer left over means an expected box did not appear, and it would be given to the first
    // box of the next test.
    EXPECT_EQ(QueuedDialogAnswers(), 0);
  }

  static void Answer(int button) {
    QueueDialogAnswer(ButtonAnswer(button));
  }

  std::string savedHost_;
};

struct Box {
  std::string title;
  std::string text;
  int flags;
};

// Taking the requests also empties the record, so inside a loop each call sees just the boxes of
// its own case. The size is asserted first because both lists are read by the same index.
void ExpectBoxes(const std::vector<Box>& expected) {
  const std::vector<DialogRequest> asked = TakeDialogRequests();
  ASSERT_EQ(asked.size(), expected.size());
  for (size_t i = 0; i < asked.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(asked[i].kind, kDialogMessage);
    EXPECT_EQ(asked[i].title, expected[i].title);
    EXPECT_EQ(asked[i].text, expected[i].text);
    EXPECT_EQ(asked[i].flags, expected[i].flags);
  }
}

const Box kNewUpdate{"New Update",
                     "A new version of Pellucimorph Glintrove is available! Are you ready to "
                     "download it right now?",
                     kBoxYesNo | kBoxIconQuestion};
const Box kNoUpdate{"No Update",
                    "There is no update of Pellucimorph Glintrove yet. You're using the most "
                    "recent version.",
                    kBoxOk | kBoxIconInfo};
// The one box for a refused connection, a 404, an empty body and a body without a number.
const Box kProblems{"Error", "Internet connection problems!", kBoxOk | kBoxIconError};
const Box kAskCheck{"Check for Updates", "Do you want to check for updates?",
                    kBoxYesNo | kBoxIconQuestion};

ServerScript NotFound() {
  ServerScript script;
  script.pieces = {{0, "HTTP/1.1 404 Not Found\r\nContent-Type: text/plain\r\n\r\n404 page not found"}};
  return script;
}

// A number above 260 is newer: 270 and 999 are, while 260, 2 and -5 are not. The reply with shell
// text is cut to its first three characters, "999". A text without a number would read as 0, yet
// it is reported as a connection problem and not as "No Update".
TEST_F(UpdatePromptsTest, EachReplyGetsItsAnswer) {
  struct Case {
    const char* name;
    ServerScript script;
    Box box;
    int button;  // the user's answer to a question box
    bool opens;
  };
  ServerScript pieces;
  pieces.pieces = {{0, "HTTP/1.0 200 OK\r\n"}, {50, "Content-Type: text/plain\r\n\r\n"}, {50, "270"}};
  const Case cases[] = {
      {"newer, yes", testutil::WholeReply(" 270"), kNewUpdate, kAnswerYes, true},
      {"newer, no", testutil::WholeReply(" 270"), kNewUpdate, kAnswerNo, false},
      {"newer in three pieces", pieces, kNewUpdate, kAnswerYes, true},
      // Whatever else the reply holds, only its number counts and only the fixed page opens.
      {"newer with shell text", testutil::WholeReply("999`touch /tmp/x`; $(id)"), kNewUpdate,
       kAnswerYes, true},
      {"same", testutil::WholeReply("260"), kNoUpdate, kAnswerOk, false},
      {"2.6 reads as 2", testutil::WholeReply("2.6"), kNoUpdate, kAnswerOk, false},
      {"negative", testutil::WholeReply("-5"), kNoUpdate, kAnswerOk, false},
      {"empty body", testutil::WholeReply(""), kProblems, kAnswerOk, false},
      {"no number", testutil::WholeReply("abc"), kProblems, kAnswerOk, false},
      {"not found", NotFound(), kProblems, kAnswerOk, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackHttpServer server(c.script);
    // Each case starts its own server, so the host has to be pointed at it before the check runs.
    SetMakerWebHost(server.HostAndPort());
    testutil::RecordingOpener opener;
    Answer(c.button);
    CheckForUpdates();
    ExpectBoxes({c.box});
    // One request per check, whatever the reply: a failure is not tried again.
    EXPECT_EQ(server.Requests().size(), 1u);
    const std::vector<std::string> opened = opener.Targets(c.opens ? 1 : 0);
    if (c.opens) {
      // The address is built from the current host, so it must be compared before the host
      // changes.
      EXPECT_EQ(opened, std::vector<std::string>{ProductPageAddress()});
    } else {
      EXPECT_TRUE(opened.empty());
    }
  }
}

TEST_F(UpdatePromptsTest, ARefusedConnectionIsAConnectionProblem) {
  SetMakerWebHost("127.0.0.1:" + std::to_string(testutil::UnusedLoopbackPort()));
  Answer(kAnswerOk);
  CheckForUpdates();
  ExpectBoxes({kProblems});
}

TEST_F(UpdatePromptsTest, TheCheckAsksTheUpdateFileWithTheProgramTitle) {
  LoopbackHttpServer server(testutil::WholeReply("260"));
  SetMakerWebHost(server.HostAndPort());
  Answer(kAnswerOk);
  CheckForUpdates();
  TakeDialogRequests();
  // Asserted, not just expected, as the next statement reads the first request.
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0],
            "GET /files/glintrove.dat HTTP/1.0\r\nHost: " + server.HostAndPort() +
                "\r\nAccept: */*\r\nUser-Agent: Pellucimorph Glintrove 2.6\r\n"
                "Connection: close\r\n\r\n");
}

TEST_F(UpdatePromptsTest, TheScheduledCheckAsksOnlyWhenDue) {
  struct Case {
    const char* name;
    int32_t range;
    int32_t daysAgo;
    std::vector<int> answers;  // to the question, then to the check's box
    std::vector<Box> boxes;
    size_t requests;
    // True also when the user declines: the date moves to now, so the question returns after a
    // full interval and not at the next start.
    bool dateMoves;
  };
  const Case cases[] = {
      {"due, declined", 2, 31, {kAnswerNo}, {kAskCheck}, 0, true},
      {"due, accepted", 2, 31, {kAnswerYes, kAnswerOk}, {kAskCheck, kNoUpdate}, 1, true},
      {"weekly, due", 1, 8, {kAnswerNo}, {kAskCheck}, 0, true},
      {"not yet", 2, 29, {}, {}, 0, false},
      {"never", 5, 10000, {}, {}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackHttpServer server(testutil::WholeReply("260"));
    SetMakerWebHost(server.HostAndPort());
    // Queued in the order they are used: first the reply to the question, then the one for the
    // check's result.
    for (int a : c.answers) Answer(a);
    gSettings.updateRange = c.range;
    // Whole days on either side of the limit keep the cases clear of the running time: with range
    // 2 (30 days), 31 days ago is due and 29 is not.
    const int32_t before = NowDateValue() - c.daysAgo * kDay;
    gSettings.updateDate = before;
    CheckForUpdatesIfDue();
    ExpectBoxes(c.boxes);
    // Declining the question sends nothing to the server.
    EXPECT_EQ(server.Requests().size(), c.requests);
    if (c.dateMoves) {
      // Allows for the few seconds that may pass between the check and this reading of the clock.
      EXPECT_NEAR(gSettings.updateDate, NowDateValue(), 5);
    } else {
      EXPECT_EQ(gSettings.updateDate, before);
    }
  }
}

// Range "Never" stops only the scheduled check; the menu's check still asks the server.
TEST_F(UpdatePromptsTest, NeverStillLetsTheUserCheck) {
  LoopbackHttpServer server(testutil::WholeReply("260"));
  SetMakerWebHost(server.HostAndPort());
  // The settings are global and the fixture does not reset them, so a test that depends on the
  // range sets it first.
  gSettings.updateRange = 5;
  Answer(kAnswerOk);
  CheckForUpdates();
  ExpectBoxes({kNoUpdate});
  EXPECT_EQ(server.Requests().size(), 1u);
}

}  // namespace
