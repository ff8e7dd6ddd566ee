/*
 * Both functions ask the kernel about the descriptor itself, so a redirected stream is told from a
 * terminal.
 */
#include "platform/os/terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace kelvo {

bool IsTerminal(int fd) { return isatty(fd) == 1; }

std::optional<TerminalSize> SizeOfTerminal(int fd) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0) return std::nullopt;
  return TerminalSize{size.ws_col, size.ws_row};
}

}  // namespace kelvo
