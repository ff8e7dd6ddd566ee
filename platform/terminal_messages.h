#pragma once
// What the terminal layer says to the user, in the program's own language: a German program
// speaks German here too.

#include <string>
#include <string_view>

namespace kelvo {

struct TerminalMessages {
  // Standard input or output is no terminal (cron, a pipe).
  std::string (*no_terminal)(std::string_view program);
  // ncurses knows no terminal of that TERM.
  std::string (*unknown_terminal)(std::string_view program, std::string_view term);
  // The terminal cannot place the cursor (TERM=dumb, a printing terminal).
  std::string (*no_cursor_addressing)(std::string_view program, std::string_view term);
  // On standard error at start, and on the screen while the terminal is too small.
  std::string (*too_small)(std::string_view program, int columns, int rows);
  // The keyboard's end of input.
  std::string (*keyboard_gone)(std::string_view program);
};

extern const TerminalMessages kEnglishTerminalMessages;
extern const TerminalMessages kGermanTerminalMessages;

}  // namespace kelvo
