#pragma once

#include <ostream>

namespace kelvo {

// The whole of kelvo: parses, runs one command, reports; returns the exit code.
int RunKelvo(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace kelvo
