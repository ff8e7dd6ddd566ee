#pragma once
// What the programs ask of the terminal a descriptor leads to.

#include <optional>

namespace kelvo {

// `fd` is open on a terminal.
bool IsTerminal(int fd);

struct TerminalSize {
  int columns = 0;
  int rows = 0;
};

// The terminal's size now, 0 for what it does not know; nullopt when `fd` is no terminal.
std::optional<TerminalSize> SizeOfTerminal(int fd);

}  // namespace kelvo
