#pragma once

#include <optional>
#include <ostream>

namespace kelvo {

// The whole of kelvo: parses, runs one command, reports; returns the exit code.
int RunKelvo(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

// Only the parse, which touches no file: the exit code when the arguments end the program
// (help, a usage error), std::nullopt when RunKelvo would run a command.
std::optional<int> ParseKelvo(int argc, const char* const* argv, std::ostream& out,
                              std::ostream& err);

}  // namespace kelvo
