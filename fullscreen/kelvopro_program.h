#pragma once
// kelvopro from start to end, with everything it needs from outside passed in.

#include <ostream>

namespace kelvo {

// Exit codes of kelvopro besides those of the command line.
inline constexpr int kOutOfMemoryExitCode = 255;
inline constexpr int kNoTerminalExitCode = 10;  // no terminal, or one that went away

// argv: the arguments after the program name; not read yet. envp: the environment block.
// `out` takes what DOS wrote to the screen before the display started; `err` the line about a
// missing terminal.
int RunKelvopro(int argc, char** argv, const char* const* envp, std::ostream& out, std::ostream& err);

}  // namespace kelvo
