#pragma once
// What kelvo says when it is given nothing to do, in a few lines: how a call looks, the
// commands, and where the whole help is.

#include <CLI/CLI.hpp>
#include <string>

namespace kelvo {

inline constexpr char kSynopsis[] = "kelvo COMMAND [options] [FILE...]";

// "the commands are encipher, decipher, verify and info"
std::string CommandList(const CLI::App& app);

// The usage for a call without arguments, a line each, ending in a newline.
std::string ShortUsage(const CLI::App& app);

}  // namespace kelvo
