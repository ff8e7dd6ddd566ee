#pragma once
// The command a mistyped word most likely meant: "decrypt" -> "decipher", "verfiy" -> "verify".

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

// The command that begins like `word` (three letters or more in common), else the one within
// two edits (a swap of neighbours counts as one); nullopt when none is that near.
std::optional<std::string> NearestCommand(std::string_view word,
                                          const std::vector<std::string>& commands);

}  // namespace kelvo
