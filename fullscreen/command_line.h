#pragma once
// kelvopro's parameters read into the option variables, or the line that ends the program.

#include <span>
#include <string>
#include <string_view>

#include "fullscreen/options.h"

namespace kelvo {

struct CommandLine {
  enum class End { kStart, kUsage, kError };
  End end = End::kStart;
  int exit_code = 0;  // 0 with kStart
  std::string line;   // kError: the message, code page 437
  // kStart: names completed, all texts in code page 437.
  Options options;
};

// The argument words after the program's name, as the shell split them. Pure but for the
// locale, which decodes the -p value (file names are UTF-8 whatever the locale).
CommandLine ParseCommandLine(std::span<const std::string_view> parameters);

// Overwrites the value of every -p parameter with NUL bytes, in place, so that the process's
// argument list no longer shows it. `parameters` as for ParseCommandLine, but the live words.
void ScrubPasswordParameters(std::span<char*> parameters);

}  // namespace kelvo
