#pragma once
// Names against the shell's wildcards ('*', '?', "[...]").

#include <string>
#include <string_view>

namespace kelvo {

// What a '\' in a pattern stands for: the shell's escape of the next character, or itself.
enum class Backslash { kEscapes, kIsOrdinary };

// The DOS find-first with every attribute bit set: does any directory entry match `pattern`,
// a UTF-8 path that may hold wildcards (a leading dot must be written, as in the shell)?
// Directories and dangling symbolic links count; "" matches nothing.
bool AnyEntryMatches(const std::string& pattern, Backslash backslash);

// `name` matches `pattern` with case ignored; a leading dot must be matched by a dot.
bool NameMatches(std::string_view pattern, std::string_view name);

}  // namespace kelvo
