#pragma once
// A command-line parse failure worded in kelvo's voice: no capital, no final period, and
// nothing of the parsing library's own phrasing ("1 required OUT missing").

#include <CLI/CLI.hpp>
#include <string>

namespace kelvo {

std::string UsageMessage(const CLI::ParseError& error);

}  // namespace kelvo
