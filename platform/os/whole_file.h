#pragma once
// A small text file read at once, such as a help file.

#include <optional>
#include <string>

namespace kelvo {

// Its bytes; nullopt when it cannot be opened or read to its end.
std::optional<std::string> ReadWholeFile(const std::string& path);

}  // namespace kelvo
