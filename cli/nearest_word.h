#pragma once
// The word a mistyped one most likely meant: "decrypt" -> "decipher", "verfiy" -> "verify",
// and for options "forse" -> "force".

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

// The word that begins like `word` (three letters or more in common), else the one within
// two edits (a swap of neighbours counts as one) and at most half of `word`'s letters, so
// that a short word is not near everything; nullopt when none is that near.
std::optional<std::string> NearestWord(std::string_view word,
                                       const std::vector<std::string>& words);

// The hint for a word that is not known: "did you mean 'decipher'?".
std::string DidYouMean(std::string_view nearest);

}  // namespace kelvo
