/*
 * Checks the pieces of the update check that show no dialog: when a check is due, how a version
 * text becomes a number, how addresses follow the maker host, and how a small text is fetched over
 * HTTP. The fetch tests talk to a server on the loopback address that plays a scripted reply and
 * keeps the requests it got. The maker host is process-wide, so the test that changes it puts it
 * back.
 */
#include "app/update_check.h"

#include <gtest/gtest.h>

#include <climits>

#include "app/maker_pages.h"
#include "support/loopback_http_server.h"

namespace {

using testutil::LoopbackHttpServer;
using testutil::ServerScript;

// Seconds in a day, as the dates compared here are 32-bit counts of seconds.
constexpr int32_t kDay = 86400;

TEST(UpdateDueTest, EachRangeIsDueStrictlyAfterItsInterval) {
  struct Case {
    int32_t range;
    int32_t days;  // 0: never due
  };
  // -1 is what an empty selection in the Preferences stores; 9 is simply out of the list.
  const Case cases[] = {{0, 1}, {1, 7}, {2, 30}, {3, 90}, {4, 180}, {5, 0}, {-1, 30}, {9, 30}};
  // Leaves room for the sums below: adding 1000 days gives 1786400000, still under INT32_MAX
  // (2147483647).
  const int32_t last = 1700000000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range);
    // A range of never stays so even across the widest gap the type can hold, from INT32_MIN to
    // INT32_MAX.
    if (c.days == 0) {
      EXPECT_FALSE(IsUpdateCheckDue(c.range, last, last + 1000 * kDay));
      EXPECT_FALSE(IsUpdateCheckDue(c.range, INT32_MIN, INT32_MAX));
      continue;
    }
    // Range 1 gives 1700000000 + 7 * 86400 = 1700604800: not due at that second, due at
    // 1700604801.
    const int32_t dueAt = last + c.days * kDay;
    EXPECT_FALSE(IsUpdateCheckDue(c.range, last, dueAt - 1));
    EXPECT_FALSE(IsUpdateCheckDue(c.range, last, dueAt));
    EXPECT_TRUE(IsUpdateCheckDue(c.range, last, dueAt + 1));
    // A last check in the future (a clock set back) is not due.
    EXPECT_FALSE(IsUpdateCheckDue(c.range, last, last - kDay));
  }
}

// In 32 bits the sum would wrap round to a date long past and ask at every start.
TEST(UpdateDueTest, TheSumDoesNotWrapAtTheEndOfTheRange) {
  EXPECT_FALSE(IsUpdateCheckDue(4, INT32_MAX - 10, INT32_MAX));
  // The sum is INT32_MAX + 1, one second past what now can reach, so the check is not due. On the
  // next line it is INT32_MAX - 1, which now has just passed.
  EXPECT_FALSE(IsUpdateCheckDue(0, INT32_MAX - kDay + 1, INT32_MAX));
  EXPECT_TRUE(IsUpdateCheckDue(0, INT32_MAX - kDay - 1, INT32_MAX));
  EXPECT_TRUE(IsUpdateCheckDue(4, INT32_MIN, 0));
}

// Reading stops at the first character that is not a digit after an optional sign, and no digits
// give 0. A leading space is not skipped, so " 27" is 0 and the text has to be trimmed beforehand.
// A number too large for 32 bits stops at INT32_MAX.
TEST(VersionNumberTest, ReadsTheLeadingSignedInteger) {
  struct Case {
    const char* text;
    int32_t value;
  };
  const Case cases[] = {{"270", 270}, {"260", 260}, {"2.6", 2}, {"-5", -5}, {"+7", 7}, {"123", 123},
                        {"", 0},      {"abc", 0},   {"-", 0},   {" 27", 0}, {"9a", 9},
                        {"99999999999", INT32_MAX}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadVersionNumber(c.text), c.value);
  }
}

TEST(MakerPagesTest, AddressesFollowTheMakerHost) {
  const std::string before = MakerWebHost();
  SetMakerWebHost("127.0.0.1:8080");
  EXPECT_EQ(UpdateFileAddress(), "http://127.0.0.1:8080/files/glintrove.dat");
  EXPECT_EQ(ProductPageAddress(), "https://127.0.0.1:8080/glintrove/");
  EXPECT_EQ(UninstallPageAddress(), "https://127.0.0.1:8080/glintrove/uninstall.html");
  SetMakerWebHost(before);
}

TEST(HttpGetTextTest, SendsTheRequestWithTheGivenAgent) {
  LoopbackHttpServer server(testutil::WholeReply("270"));
  EXPECT_EQ(HttpGetText(server.Address(), "Pellucimorph Glintrove 2.6"), "270");
  const std::vector<std::string> requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  // The whole request is compared, so a change in the order of the headers or in the line ends
  // fails here too.
  EXPECT_EQ(requests[0],
            "GET /files/glintrove.dat HTTP/1.0\r\nHost: " + server.HostAndPort() +
                "\r\nAccept: */*\r\nUser-Agent: Pellucimorph Glintrove 2.6\r\n"
                "Connection: close\r\n\r\n");
}

TEST(HttpGetTextTest, AnEmptyAgentSendsTheStockOne) {
  LoopbackHttpServer server(testutil::WholeReply("270"));
  HttpGetText(server.Address(), "");
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_NE(server.Requests()[0].find(
                "\r\nUser-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; en)\r\n"),
            std::string::npos);
}

// Trimming has to come before the cut: cutting " 270" first would leave " 27", which
// ReadVersionNumber reads as 0. Fewer than three characters are returned as they are.
TEST(HttpGetTextTest, KeepsTheFirstThreeCharactersOfTheTrimmedBody) {
  struct Case {
    const char* body;
    const char* text;
  };
  const Case cases[] = {{" 270", "270"}, {"260\r\n", "260"}, {"2.6", "2.6"},  {"-5", "-5"},
                        {"12345", "123"}, {"", ""},          {"abc", "abc"},  {"  7  ", "7"},
                        // A further empty line ends the body.
                        {"27\r\n\r\n0", "27"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    LoopbackHttpServer server(testutil::WholeReply(c.body));
    EXPECT_EQ(HttpGetText(server.Address(), "agent"), c.text);
  }
}

TEST(HttpGetTextTest, FailuresGiveAnEmptyText) {
  ServerScript notFound;
  // The body starts with "404", which would read as a version number if the status line were not
  // checked.
  notFound.pieces = {{0, "HTTP/1.1 404 Not Found\r\nContent-Type: text/plain\r\n\r\n404 page not found"}};
  LoopbackHttpServer server(notFound);
  EXPECT_EQ(HttpGetText(server.Address(), "agent"), "");
  EXPECT_EQ(HttpGetText("http://127.0.0.1:" + std::to_string(testutil::UnusedLoopbackPort()) +
                            "/files/glintrove.dat",
                        "agent"),
            "");
  // An empty or malformed address gives the same empty text as a failed connection, so callers
  // have one failure value to test.
  EXPECT_EQ(HttpGetText("", "agent"), "");
  EXPECT_EQ(HttpGetText("http://bad host/", "agent"), "");
}

TEST(HttpGetTextTest, AReplyInThreePiecesReadsWhole) {
  ServerScript script;
  // The splits fall after the status line and after the headers, so a reader that stopped at the
  // first piece would find no body.
  script.pieces = {{0, "HTTP/1.0 200 OK\r\n"}, {50, "Content-Type: text/plain\r\n\r\n"}, {50, "270"}};
  LoopbackHttpServer server(script);
  EXPECT_EQ(HttpGetText(server.Address(), "agent"), "270");
}

}  // namespace
