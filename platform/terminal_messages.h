#pragma once
// What the terminal layer tells the user about a terminal it cannot use, in the program's
// language. Plain ASCII, so every terminal and locale shows it.

#include <string>
#include <string_view>

namespace kelvo {

enum class TerminalLanguage { kGerman, kEnglish };

// The terminal has fewer than 80 columns or 25 rows.
std::string TooSmallMessage(TerminalLanguage language, std::string_view program, int columns,
                            int rows);
// TERM names no terminal ncurses knows.
std::string CannotUseTerminalMessage(TerminalLanguage language, std::string_view program,
                                     std::string_view term);
// The terminal cannot place the cursor (TERM=dumb, a printing terminal).
std::string NoCursorAddressingMessage(TerminalLanguage language, std::string_view program,
                                      std::string_view term);

}  // namespace kelvo
