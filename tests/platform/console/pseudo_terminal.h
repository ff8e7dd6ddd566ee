#pragma once
// A pseudo terminal for the terminal tests, which run in a child process (a death test) whose
// standard input and output are replaced; the child reports on stderr and exits 0 when all was
// as expected.

#include <memory>
#include <string>

#include "platform/console/ncurses_terminal.h"

namespace kelvo {

// Makes a new pseudo terminal of the given size the child's controlling terminal, standard
// input and output, with TERM=xterm; returns the master side, to type on and read from.
int UsePseudoTerminal(int columns, int rows);

// What the terminal writes to the master side, without waiting.
std::string Drain(int master);

// In the child: the terminal kelvode opens, on a new 80 x 25 pseudo terminal of the type
// `term` in a UTF-8 locale; `master` is set to the side to type on and read from.
std::unique_ptr<NcursesTerminal> OpenOnPseudoTerminal(int& master, const char* term = "xterm");

}  // namespace kelvo
