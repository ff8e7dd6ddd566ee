#pragma once
// The option a mistyped one most likely meant: "--forse" -> "--force", "-verbose" ->
// "--verbose", "--verison" -> "--version".

#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace kelvo {

// The name an option word gives, without its dashes and a value after '=': "forse" of
// "--forse=yes", and of "-forse" (one dash, as some programs have it).
std::string_view OptionName(std::string_view word);

// The long option of `command` nearest to `word`'s name (with its dashes), as NearestWord
// finds it; nullopt when none is near.
std::optional<std::string> NearestOption(const CLI::App& command, std::string_view word);

}  // namespace kelvo
