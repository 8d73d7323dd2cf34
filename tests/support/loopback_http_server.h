// A scripted HTTP server on 127.0.0.1 for the tests of the update check: it records the bytes of
// each request and plays a fixed reply, whole, in pieces, stalled or oversized. Every wait in it
// is bounded, and it stops when the object goes away, so a test that goes wrong cannot hang.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testutil {

struct ReplyPiece {
  int delayMs = 0;  // pause before this piece is sent
  std::string bytes;
};

struct ServerScript {
  std::vector<ReplyPiece> pieces;
  // After the last piece: keep the connection open this long (a stalled server) before closing.
  int holdOpenMs = 0;
  // Then abort the connection (a reset) instead of closing it.
  bool resetAtEnd = false;
};

// "HTTP/1.0 200 OK" headers and body, as one piece.
ServerScript WholeReply(const std::string& body);

class LoopbackHttpServer {
 public:
  explicit LoopbackHttpServer(ServerScript script);
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  int port() const { return port_; }
  // "127.0.0.1:<port>".
  std::string HostAndPort() const;
  // "http://127.0.0.1:<port>" + path.
  std::string Address(const std::string& path = "/files/glintrove.dat") const;

  // The bytes each connection sent, in the order the connections came; a connection's bytes are
  // complete once the server has answered it.
  std::vector<std::string> Requests() const;

 private:
  void Serve();
  void Answer(int fd);
  bool Pause(int ms);

  ServerScript script_;
  int listenFd_ = -1;
  int stopPipe_[2] = {-1, -1};
  int port_ = 0;
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
  std::thread thread_;
};

// A loopback port that nothing listens on: a connection to it is refused at once.
int UnusedLoopbackPort();

}  // namespace testutil
