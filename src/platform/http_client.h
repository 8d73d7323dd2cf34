// A minimal HTTP/1.0 GET over a plain TCP connection, enough for a one-line reply such as the
// update check's version number. Nothing of a reply is trusted: it is bounded in size and time,
// and only a "200" answer hands its body back.
#pragma once

#include <cstddef>
#include <string>

struct HttpAddress {
  std::string host;        // name or numeric address, without the brackets of an IPv6 literal
  std::string port;        // decimal; "80" when the address names none, whatever its scheme
  std::string hostHeader;  // host as the address writes it, with ":port" when it names one
  std::string path;        // begins with '/'
};

// Reads "http://host:port/path", "host/path" or "[::1]:8080/path". False when the host is
// missing or holds anything but name or address characters, the port is not 1..65535, or the
// path holds blanks or control bytes (they would change the request line).
bool ParseHttpAddress(const std::string& address, HttpAddress* out);

// The request as sent: "GET <path> HTTP/1.0", Host, Accept, User-Agent and "Connection: close",
// each line ended by CR LF, then an empty line.
std::string BuildHttpGetRequest(const HttpAddress& address, const std::string& agent);

struct HttpLimits {
  int connectMs = 10000;     // the connect over all addresses of the host; the name lookup is
                             // bounded by the resolver's own time-outs
  int replyMs = 10000;       // from the end of the send to the end of the reply
  size_t replyBytes = 2048;  // a longer reply is read this far and then taken as it is
};

// Sends one GET and reads the reply until the server closes or resets it or the byte limit is
// reached. True, with the body (the bytes after the header block's empty line, the reply read as
// text up to its first zero byte), only when the status line reads "HTTP/1.x 200". A refused or
// unreachable server, a failed send, a reset before any reply, a reply cut short by another error
// or the deadline, a reply without a header block and any other status give false. Never raises
// SIGPIPE.
bool HttpGet(const HttpAddress& address, const std::string& agent, std::string* body,
             const HttpLimits& limits = {});
