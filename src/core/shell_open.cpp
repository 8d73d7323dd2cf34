#include "core/shell_open.h"

#include "platform/shell.h"

int OpenWithShell(const std::string& target) {
  LaunchDesktopOpener(target);
  return 0;
}
