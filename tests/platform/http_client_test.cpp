/*
 * Tests address parsing and the HTTP GET client against a scripted server on the loopback
 * interface. A test usually describes the reply as pieces with delays, starts the server, turns
 * its address into an HttpAddress and calls HttpGet. It then checks the result, the body and
 * sometimes the request the server recorded. The time-out tests also measure elapsed time, with
 * short limits so that they finish quickly.
 */
#include "platform/http_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>

#include "support/loopback_http_server.h"

namespace {

using testutil::LoopbackHttpServer;
using testutil::ReplyPiece;
using testutil::ServerScript;

// Uses EXPECT_TRUE because the ASSERT macros return without a value and so cannot be used in a
// function that returns one.
HttpAddress AddressOf(const LoopbackHttpServer& server) {
  HttpAddress address;
  EXPECT_TRUE(ParseHttpAddress(server.Address("/files/glintrove.dat"), &address));
  return address;
}

// Short limits, so the time-out cases end quickly; the bound checked is the limit plus slack.
HttpLimits QuickLimits() {
  HttpLimits limits;
  limits.connectMs = 300;
  limits.replyMs = 300;
  return limits;
}

// The steady clock does not jump when the system time is set, so the measured bounds hold.
int64_t ElapsedMs(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since)
      .count();
}

TEST(HttpAddressTest, ReadsHostPortHeaderAndPath) {
  struct Case {
    const char* address;
    const char* host;
    const char* port;
    const char* hostHeader;
    const char* path;
  };
  const Case cases[] = {
      {"http://www.pellucimorph.example/files/glintrove.dat", "www.pellucimorph.example", "80",
       "www.pellucimorph.example", "/files/glintrove.dat"},
      {"http://127.0.0.1:8080/files/glintrove.dat", "127.0.0.1", "8080", "127.0.0.1:8080",
       "/files/glintrove.dat"},
      // The port is the one the address names, else 80, whatever its scheme.
      {"https://host.example/x", "host.example", "80", "host.example", "/x"},
      {"host.example", "host.example", "80", "host.example", "/"},
      {"host.example:81", "host.example", "81", "host.example:81", "/"},
      {"http://[::1]:8080/a?b=c", "::1", "8080", "[::1]:8080", "/a?b=c"},
      {"http://[::1]/", "::1", "80", "[::1]", "/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    HttpAddress address;
    ASSERT_TRUE(ParseHttpAddress(c.address, &address));
    EXPECT_EQ(address.host, c.host);
    EXPECT_EQ(address.port, c.port);
    EXPECT_EQ(address.hostHeader, c.hostHeader);
    EXPECT_EQ(address.path, c.path);
  }
}

TEST(HttpAddressTest, RefusesWhatWouldChangeTheRequest) {
  // A space or line break in the address would split the request line or start a header of its
  // own. Ports must be whole numbers from 1 to 65535, so 0, 65536, "80a" and an empty port are
  // refused, as are user names and unbalanced brackets.
  const char* refused[] = {
      "",
      "http:///files",
      "http://host:/x",
      "http://host:0/x",
      "http://host:65536/x",
      "http://host:80a/x",
      "http://user@host/x",
      "http://ho st/x",
      "http://host/a b",
      "http://host/a\r\nX-Extra: 1",
      "http://[::1/x",
      "http://[::1]x/",
  };
  for (const char* text : refused) {
    SCOPED_TRACE(text);
    HttpAddress address;
    EXPECT_FALSE(ParseHttpAddress(text, &address));
  }
}

TEST(HttpGetTest, SendsExactlyOneRequestAndReturnsTheBody) {
  LoopbackHttpServer server(testutil::WholeReply("270\r\n"));
  std::string body;
  ASSERT_TRUE(HttpGet(AddressOf(server), "Pellucimorph Glintrove 2.6", &body));
  EXPECT_EQ(body, "270\r\n");
  const std::vector<std::string> requests = server.Requests();
  // Stops the test here if no request was recorded, since the next check reads the first element.
  ASSERT_EQ(requests.size(), 1u);
  // Compared byte for byte, so the order of the headers counts too. With HTTP/1.0 and "Connection:
  // close" the end of the connection marks the end of the body.
  EXPECT_EQ(requests[0],
            "GET /files/glintrove.dat HTTP/1.0\r\n"
            "Host: " + server.HostAndPort() + "\r\n"
            "Accept: */*\r\n"
            "User-Agent: Pellucimorph Glintrove 2.6\r\n"
            "Connection: close\r\n"
            "\r\n");
}

// A name is looked up, and the Host header names it as the address wrote it.
TEST(HttpGetTest, ReachesANamedHost) {
  LoopbackHttpServer server(testutil::WholeReply("270"));
  HttpAddress address;
  ASSERT_TRUE(ParseHttpAddress("http://localhost:" + std::to_string(server.port()) + "/f", &address));
  std::string body;
  ASSERT_TRUE(HttpGet(address, "agent", &body));
  EXPECT_EQ(body, "270");
  ASSERT_EQ(server.Requests().size(), 1u);
  // rfind with position 0 can match only at the start, so this is a prefix test that ignores the
  // remaining headers.
  EXPECT_EQ(server.Requests()[0].rfind("GET /f HTTP/1.0\r\nHost: localhost:" + std::to_string(server.port()) + "\r\n", 0), 0u);
}

TEST(HttpGetTest, JoinsAReplyThatArrivesInPieces) {
  ServerScript script;
  // The pieces break inside the header block and inside the body, so neither the blank line nor
  // "270" can be expected from a single read.
  script.pieces = {{0, "HTTP/1.0 200 OK\r\n"}, {50, "Content-Type: text/plain\r\n\r\n"}, {50, "27"},
                   {50, "0"}};
  LoopbackHttpServer server(script);
  std::string body;
  ASSERT_TRUE(HttpGet(AddressOf(server), "agent", &body));
  EXPECT_EQ(body, "270");
}

TEST(HttpGetTest, OnlyAStatusOf200Counts) {
  struct Case {
    const char* reply;
    bool ok;
  };
  // "2000" guards against matching just the first three digits, and "HTTP/1.1 200" shows that the
  // reason text is optional. "HTTP/2 200" and "ICY 200 OK" carry the right number behind a prefix
  // that is not accepted.
  const Case cases[] = {
      {"HTTP/1.0 200 OK\r\n\r\n270", true},
      {"HTTP/1.1 200 OK\r\n\r\n270", true},
      {"HTTP/1.1 200\r\n\r\n270", true},
      {"HTTP/1.1 404 Not Found\r\nContent-Type: text/plain\r\n\r\n404 page not found", false},
      {"HTTP/1.0 500 Internal Server Error\r\n\r\n270", false},
      {"HTTP/1.1 2000 OK\r\n\r\n270", false},
      {"HTTP/2 200\r\n\r\n270", false},
      {"ICY 200 OK\r\n\r\n270", false},
      // A plain-text page without any status line.
      {"404 page not found\r\n\r\n", false},
      {"", false},
      // A status line but no end of the header block.
      {"HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    ServerScript script;
    script.pieces = {{0, c.reply}};
    LoopbackHttpServer server(script);
    std::string body;
    EXPECT_EQ(HttpGet(AddressOf(server), "agent", &body), c.ok);
    if (c.ok) {
      EXPECT_EQ(body, "270");
    }
  }
}

TEST(HttpGetTest, AZeroByteEndsTheReplyText) {
  ServerScript script;
  // The explicit length is needed because a plain literal would end at the zero byte: 19 bytes of
  // headers plus "27", the zero and "9" make 23.
  script.pieces = {{0, std::string("HTTP/1.0 200 OK\r\n\r\n27\0" "9", 23)}};
  LoopbackHttpServer server(script);
  std::string body;
  ASSERT_TRUE(HttpGet(AddressOf(server), "agent", &body));
  EXPECT_EQ(body, "27");
}

TEST(HttpGetTest, AnOversizedReplyIsReadUpToTheLimit) {
  const std::string head = "HTTP/1.0 200 OK\r\n\r\n";
  LoopbackHttpServer server(testutil::WholeReply(std::string(200000, '7')));
  std::string body;
  ASSERT_TRUE(HttpGet(AddressOf(server), "agent", &body));
  const std::string fullHead = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n";
  // The 2048-byte limit covers headers and body together. The headers take 45 bytes, which leaves
  // 2003 sevens of the 200000 sent.
  EXPECT_EQ(body, std::string(2048 - fullHead.size(), '7'));
}

// A server may abort the connection once it has answered: the reply read up to the reset counts
// as the whole reply, and a reset before any reply is a failure.
TEST(HttpGetTest, AResetEndsTheReplyLikeAClose) {
  struct Case {
    const char* name;
    std::vector<ReplyPiece> pieces;
    bool ok;
  };
  const Case cases[] = {
      {"whole reply", {{0, "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n270"}}, true},
      {"in pieces", {{0, "HTTP/1.0 200 OK\r\n"}, {50, "\r\n"}, {50, "270"}}, true},
      {"not found", {{0, "HTTP/1.1 404 Not Found\r\n\r\n404 page not found"}}, false},
      {"nothing", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ServerScript script;
    script.pieces = c.pieces;
    // Ends the connection with a reset, which the client sees as a read error instead of a normal
    // end of data.
    script.resetAtEnd = true;
    LoopbackHttpServer server(script);
    std::string body;
    EXPECT_EQ(HttpGet(AddressOf(server), "agent", &body), c.ok);
    // A failed call hands out no text, not even the page that came with the 404.
    EXPECT_EQ(body, c.ok ? "270" : "");
  }
}

// A server that sends its headers and then neither sends nor closes: the reply's deadline,
// counted from the send, ends the wait, and a reply cut short counts as none.
TEST(HttpGetTest, AStalledServerIsGivenUpAtTheDeadline) {
  struct Case {
    const char* name;
    ServerScript script;
  };
  ServerScript silent;
  silent.holdOpenMs = 5000;
  ServerScript headersOnly;
  headersOnly.pieces = {{0, "HTTP/1.0 200 OK\r\n\r\n"}};
  headersOnly.holdOpenMs = 5000;
  // Pieces that each come before the previous wait would end, yet never a complete reply.
  ServerScript trickle;
  // Twenty pieces 100 ms apart take about two seconds. A limit that started again with each piece
  // would therefore run past the 1500 ms checked below.
  for (int i = 0; i < 20; ++i) trickle.pieces.push_back({100, "X"});
  const Case cases[] = {{"silent", silent}, {"headers only", headersOnly}, {"trickle", trickle}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackHttpServer server(c.script);
    const auto start = std::chrono::steady_clock::now();
    // Starts non-empty so that the last check proves a failed call clears it.
    std::string body = "left over";
    EXPECT_FALSE(HttpGet(AddressOf(server), "agent", &body, QuickLimits()));
    // The two limits add up to 600 ms and the rest is slack. The time is taken before the server
    // object is destroyed, so its shutdown does not count.
    EXPECT_LT(ElapsedMs(start), 1500);
    EXPECT_EQ(body, "");
  }
}

TEST(HttpGetTest, ARefusedConnectionFailsAtOnce) {
  HttpAddress address;
  ASSERT_TRUE(ParseHttpAddress("http://127.0.0.1:" + std::to_string(testutil::UnusedLoopbackPort()) + "/",
                               &address));
  const auto start = std::chrono::steady_clock::now();
  std::string body;
  EXPECT_FALSE(HttpGet(address, "agent", &body));
  EXPECT_LT(ElapsedMs(start), 1500);
}

// A listener whose accept queue is full drops further connection attempts without an answer, so
// the connect itself has to give up.
TEST(HttpGetTest, AConnectThatGetsNoAnswerIsBounded) {
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(listen(listener, 0), 0);
  socklen_t size = sizeof a;
  // The socket was bound with port 0, which lets the system choose one; this reads the chosen port
  // back into the address.
  getsockname(listener, reinterpret_cast<sockaddr*>(&a), &size);
  // Fill the queue with connections nobody accepts.
  std::vector<int> fillers;
  for (int i = 0; i < 3; ++i) {
    // Non-blocking, so that connect returns at once and the test does not hang itself when the
    // queue is full. Its result is ignored because an unfinished connection is expected.
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    fillers.push_back(fd);
  }
  // Gives the filler connections time to reach the queue before the client tries.
  usleep(100 * 1000);

  HttpAddress address;
  ASSERT_TRUE(ParseHttpAddress("127.0.0.1:" + std::to_string(ntohs(a.sin_port)), &address));
  const auto start = std::chrono::steady_clock::now();
  std::string body;
  EXPECT_FALSE(HttpGet(address, "agent", &body, QuickLimits()));
  EXPECT_LT(ElapsedMs(start), 1500);
  for (int fd : fillers) close(fd);
  close(listener);
}

TEST(HttpGetTest, RefusesAnAgentThatWouldAddHeaders) {
  LoopbackHttpServer server(testutil::WholeReply("270"));
  std::string body;
  // The line break would end the User-Agent line and turn the rest into a header of its own.
  EXPECT_FALSE(HttpGet(AddressOf(server), "agent\r\nX-Extra: 1", &body));
}

}  // namespace
