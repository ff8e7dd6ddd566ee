#pragma once
// The DOS find-first with every attribute bit set: does any directory entry match?

#include <string>

namespace kelvo {

// `pattern` is a UTF-8 path that may hold the shell's wildcards (a leading dot must be written,
// as in the shell). Directories and dangling symbolic links count; '\' is an ordinary
// character.
bool AnyEntryMatches(const std::string& pattern);

}  // namespace kelvo
