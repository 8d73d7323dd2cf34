#include "support/loopback_http_server.h"

#include "platform/clock.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>

namespace testutil {

namespace {

// No test may keep the server busy for longer than this, whatever its script says.
constexpr int kLifetimeCapMs = 30000;
// How long the server waits for the request's bytes, and after its empty line for any more.
constexpr int kRequestWaitMs = 5000;
constexpr int kTrailingWaitMs = 100;

sockaddr_in Loopback(int port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

int BoundPort(int fd) {
  sockaddr_in a{};
  socklen_t size = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
  return ntohs(a.sin_port);
}

}  // namespace

ServerScript WholeReply(const std::string& body) {
  ServerScript script;
  script.pieces.push_back({0, "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n" + body});
  return script;
}

LoopbackHttpServer::LoopbackHttpServer(ServerScript script) : script_(std::move(script)) {
  listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a = Loopback(0);
  bind(listenFd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
  listen(listenFd_, 8);
  port_ = BoundPort(listenFd_);
  if (pipe2(stopPipe_, O_CLOEXEC) != 0) stopPipe_[0] = stopPipe_[1] = -1;
  thread_ = std::thread([this] { Serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  if (stopPipe_[1] >= 0) {
    const char stop = 1;
    (void)!write(stopPipe_[1], &stop, 1);
  }
  thread_.join();
  close(listenFd_);
  if (stopPipe_[0] >= 0) close(stopPipe_[0]);
  if (stopPipe_[1] >= 0) close(stopPipe_[1]);
}

std::string LoopbackHttpServer::HostAndPort() const { return "127.0.0.1:" + std::to_string(port_); }

std::string LoopbackHttpServer::Address(const std::string& path) const {
  return "http://" + HostAndPort() + path;
}

std::vector<std::string> LoopbackHttpServer::Requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

// Sleeps ms, or less when the owner stops the server; false when it did.
bool LoopbackHttpServer::Pause(int ms) {
  pollfd p{stopPipe_[0], POLLIN, 0};
  return poll(&p, 1, ms) == 0;
}

void LoopbackHttpServer::Serve() {
  const int64_t end = MonotonicMs() + kLifetimeCapMs;
  for (;;) {
    const int64_t left = end - MonotonicMs();
    if (left <= 0) return;
    pollfd p[2] = {{stopPipe_[0], POLLIN, 0}, {listenFd_, POLLIN, 0}};
    if (poll(p, 2, static_cast<int>(left)) <= 0) continue;
    if (p[0].revents) return;
    const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    Answer(fd);
    close(fd);
  }
}

void LoopbackHttpServer::Answer(int fd) {
  // A client that neither reads nor closes must not hold a send for ever.
  timeval sendLimit{5, 0};
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &sendLimit, sizeof sendLimit);
  std::string request;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.emplace_back();
  }
  // Everything the client sends until its empty line, and whatever follows shortly after it.
  int64_t until = MonotonicMs() + kRequestWaitMs;
  bool sawEnd = false;
  for (;;) {
    const int64_t left = until - MonotonicMs();
    if (left <= 0) break;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left)) <= 0) break;
    char chunk[512];
    const ssize_t n = recv(fd, chunk, sizeof chunk, 0);
    if (n <= 0) break;
    request.append(chunk, static_cast<size_t>(n));
    if (!sawEnd && request.find("\r\n\r\n") != std::string::npos) {
      sawEnd = true;
      until = MonotonicMs() + kTrailingWaitMs;
    }
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.back() = request;
  }
  for (const ReplyPiece& piece : script_.pieces) {
    if (piece.delayMs > 0 && !Pause(piece.delayMs)) return;
    size_t sent = 0;
    while (sent < piece.bytes.size()) {
      const ssize_t n = send(fd, piece.bytes.data() + sent, piece.bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;  // the client gave up or closed: nothing more to play
      sent += static_cast<size_t>(n);
    }
  }
  if (script_.holdOpenMs > 0) Pause(script_.holdOpenMs);
  if (script_.resetAtEnd) {
    // A zero linger time makes the close that follows send a reset.
    linger abort{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
  }
}

int UnusedLoopbackPort() {
  // A port the kernel just handed out and took back; nothing else binds it in the moment between.
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a = Loopback(0);
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  const int port = BoundPort(fd);
  close(fd);
  return port;
}

}  // namespace testutil
