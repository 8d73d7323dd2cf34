#include "platform/http_client.h"

#include "platform/clock.h"
#include "platform/number_text.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <vector>

namespace {

bool IsHostNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '-';
}

bool IsHexOrColon(char c) {
  return (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || (c >= '0' && c <= '9') || c == ':' ||
         c == '.';
}

// Printable ASCII without the blank: a byte outside it in a request line or header value would
// let the text start a line of its own.
bool IsHeaderSafe(const std::string& text, bool blankAllowed) {
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7F || (c == ' ' && !blankAllowed)) return false;
  }
  return true;
}

bool ParsePort(const std::string& text, std::string* port) {
  if (text.empty() || text.size() > 5) return false;
  int value = 0;
  for (char c : text) {
    if (!IsDigit(c)) return false;
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > 65535) return false;
  *port = std::to_string(value);
  return true;
}

// Waits until fd is ready for events or the deadline passes; false on time-out or poll error.
bool WaitReady(int fd, short events, int64_t deadline) {
  for (;;) {
    const int64_t left = deadline - MonotonicMs();
    if (left <= 0) return false;
    pollfd p{fd, events, 0};
    const int rc = poll(&p, 1, static_cast<int>(left));
    if (rc > 0) return true;  // errors and hang-ups show up in the following call
    if (rc < 0 && errno != EINTR) return false;
  }
}

struct SocketCloser {
  int fd = -1;
  ~SocketCloser() {
    if (fd >= 0) close(fd);
  }
};

// Tries each address of the host in turn within one deadline; -1 when none answers.
int ConnectWithin(const HttpAddress& address, int64_t deadline) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* found = nullptr;
  if (getaddrinfo(address.host.c_str(), address.port.c_str(), &hints, &found) != 0) return -1;
  int connected = -1;
  for (addrinfo* a = found; a != nullptr && connected < 0; a = a->ai_next) {
    const int fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    int rc = connect(fd, a->ai_addr, a->ai_addrlen);
    if (rc != 0 && errno == EINPROGRESS && WaitReady(fd, POLLOUT, deadline)) {
      int error = 0;
      socklen_t size = sizeof error;
      rc = (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0) ? 0 : -1;
    }
    if (rc == 0) {
      connected = fd;
    } else {
      close(fd);
    }
    if (MonotonicMs() >= deadline) break;
  }
  freeaddrinfo(found);
  return connected;
}

bool SendAll(int fd, const std::string& data, int64_t deadline) {
  size_t sent = 0;
  while (sent < data.size()) {
    // MSG_NOSIGNAL: a peer that has gone must give an error here, not end the program.
    const ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!WaitReady(fd, POLLOUT, deadline)) return false;
    } else {
      return false;
    }
  }
  return true;
}

// Appends to reply until the peer closes (true), the limit is reached (true), or an error or the
// deadline ends the wait (false). A reset after data has arrived ends the reply like a close: some
// servers abort the connection once they have answered, and their reply is whole.
bool ReadReply(int fd, size_t limit, int64_t deadline, std::vector<char>* reply) {
  size_t used = 0;
  reply->assign(limit, '\0');
  while (used < limit) {
    if (!WaitReady(fd, POLLIN, deadline)) return false;
    const ssize_t n = recv(fd, reply->data() + used, limit - used, 0);
    if (n > 0) {
      used += static_cast<size_t>(n);
    } else if (n == 0) {
      break;
    } else if (errno == ECONNRESET && used > 0) {
      break;
    } else if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
      return false;
    }
  }
  reply->resize(used);
  return true;
}

// "HTTP/1.0 200 OK", "HTTP/1.1 200" and the like; "HTTP/1.1 2000" or "HTTP/2 200" are not.
bool IsOkStatusLine(const std::string& text) {
  const std::string start = "HTTP/1.";
  if (text.compare(0, start.size(), start) != 0) return false;
  size_t pos = start.size();
  if (pos >= text.size() || text[pos] < '0' || text[pos] > '9') return false;
  ++pos;
  if (text.compare(pos, 4, " 200") != 0) return false;
  pos += 4;
  return pos < text.size() && (text[pos] == ' ' || text[pos] == '\r');
}

}  // namespace

bool ParseHttpAddress(const std::string& address, HttpAddress* out) {
  std::string rest = address;
  const size_t scheme = rest.find("://");
  if (scheme != std::string::npos && rest.find('/') > scheme) rest.erase(0, scheme + 3);
  const size_t slash = rest.find('/');
  const std::string authority = rest.substr(0, slash);
  HttpAddress parsed;
  parsed.path = slash == std::string::npos ? "/" : rest.substr(slash);
  if (!IsHeaderSafe(parsed.path, false)) return false;

  std::string portText;
  bool namesPort = false;
  if (!authority.empty() && authority[0] == '[') {
    const size_t close = authority.find(']');
    if (close == std::string::npos) return false;
    parsed.host = authority.substr(1, close - 1);
    for (char c : parsed.host) {
      if (!IsHexOrColon(c)) return false;
    }
    const std::string after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after[0] != ':') return false;
      portText = after.substr(1);
      namesPort = true;
    }
  } else {
    const size_t colon = authority.find(':');
    parsed.host = authority.substr(0, colon);
    for (char c : parsed.host) {
      if (!IsHostNameChar(c)) return false;
    }
    if (colon != std::string::npos) {
      portText = authority.substr(colon + 1);
      namesPort = true;
    }
  }
  if (parsed.host.empty()) return false;
  if (namesPort) {
    if (!ParsePort(portText, &parsed.port)) return false;
  } else {
    parsed.port = "80";
  }
  parsed.hostHeader = authority;
  *out = parsed;
  return true;
}

std::string BuildHttpGetRequest(const HttpAddress& address, const std::string& agent) {
  return "GET " + address.path + " HTTP/1.0\r\n" + "Host: " + address.hostHeader + "\r\n" +
         "Accept: */*\r\n" + "User-Agent: " + agent + "\r\n" + "Connection: close\r\n\r\n";
}

bool HttpGet(const HttpAddress& address, const std::string& agent, std::string* body,
             const HttpLimits& limits) {
  body->clear();
  // The address may come from elsewhere than ParseHttpAddress: keep the request one request.
  if (!IsHeaderSafe(address.path, false) || !IsHeaderSafe(address.hostHeader, false) ||
      !IsHeaderSafe(agent, true) || address.host.empty() || address.path.empty()) {
    return false;
  }
  SocketCloser socket;
  socket.fd = ConnectWithin(address, MonotonicMs() + limits.connectMs);
  if (socket.fd < 0) return false;
  if (!SendAll(socket.fd, BuildHttpGetRequest(address, agent), MonotonicMs() + limits.replyMs)) {
    return false;
  }
  std::vector<char> reply;
  if (!ReadReply(socket.fd, limits.replyBytes, MonotonicMs() + limits.replyMs, &reply)) return false;

  // The reply is text up to its first zero byte.
  std::string text(reply.data(), reply.size());
  text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
  if (!IsOkStatusLine(text)) return false;
  const size_t blankLine = text.find("\r\n\r\n");
  if (blankLine == std::string::npos) return false;
  *body = text.substr(blankLine + 4);
  return true;
}
