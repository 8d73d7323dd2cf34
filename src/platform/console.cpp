#include "platform/console.h"

#include <cstdio>
#include <mutex>

#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

// The terminal settings in force before a key wait, so a close during the wait can restore echo.
std::mutex gTermMutex;
bool gTermSaved = false;
termios gSavedTerm{};

// True when a further byte arrives within the given time.
bool MoreInput(int milliseconds) {
  pollfd fd{STDIN_FILENO, POLLIN, 0};
  return poll(&fd, 1, milliseconds) > 0 && (fd.revents & POLLIN);
}

}  // namespace

void PrintLine(const std::string& text) {
  std::string line = text.empty() ? std::string(" ") : text;
  line += '\n';
  // One write per line keeps lines from the worker and the main thread whole.
  fwrite(line.data(), 1, line.size(), stdout);
  fflush(stdout);
}

void SetConsoleTitleText(const std::string& title) {
  if (!isatty(STDOUT_FILENO)) return;
  const std::string escape = "\033]0;" + title + "\007";
  fwrite(escape.data(), 1, escape.size(), stdout);
  fflush(stdout);
}

void WaitForKey() {
  if (!isatty(STDIN_FILENO)) return;
  termios raw{};
  {
    std::lock_guard<std::mutex> lock(gTermMutex);
    if (tcgetattr(STDIN_FILENO, &gSavedTerm) != 0) return;
    gTermSaved = true;
    raw = gSavedTerm;
  }
  // No echo, byte by byte, and Ctrl+C arrives as a typed character instead of killing the
  // process with the terminal left silent.
  raw.c_lflag &= ~(ICANON | ECHO | ISIG);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  for (;;) {
    unsigned char byte = 0;
    const ssize_t n = read(STDIN_FILENO, &byte, 1);
    if (n <= 0) break;  // end of input or an error: there is nothing more to wait for
    // An escape byte followed at once by more bytes is a key like an arrow, which types no
    // character; Escape alone does.
    const bool sequence = byte == 0x1B && MoreInput(30);
    // Swallow the rest of the key (an escape sequence or the tail of a UTF-8 character), so it
    // does not reach the shell after the program ends.
    while (MoreInput(0)) {
      unsigned char rest[64];
      if (read(STDIN_FILENO, rest, sizeof rest) <= 0) break;
    }
    if (!sequence) break;
  }
  RestoreConsoleInput();
}

void RestoreConsoleInput() {
  std::lock_guard<std::mutex> lock(gTermMutex);
  if (gTermSaved) {
    tcsetattr(STDIN_FILENO, TCSANOW, &gSavedTerm);
    gTermSaved = false;
  }
}
