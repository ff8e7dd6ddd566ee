#pragma once
// Pieces the two runs share.

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/console/console.h"
#include "textmenu/menu_context.h"

namespace kelvo {

// Where the open errors stand, and where the messages of our own refusals and failures go.
inline constexpr int kRunFailureRow = 20;
inline constexpr int kEncipherOpenErrorColumn = 26;
inline constexpr int kDecTargetErrorColumn = 26;
inline constexpr int kOwnFailureColumn = 15;

// Reads keys without echo until one is, in upper case, `first` or `second`; returns that one.
char ReadEitherKey(Console& console, char first, char second);

// At (15, row): cyan `label`, the name light green, cyan `end`.
void ShowNameLine(Console& console, int row, std::string_view label, std::string_view name,
                  std::string_view end);

// At (15, 15), cyan, the line that says the pass has begun; shown at once, as the pass may last.
void ShowWorkingLine(Console& console, std::string_view text);

// A failure that ends a run: light magenta at (column, kRunFailureRow), then one key.
void ShowRunFailure(Console& console, int column, std::string_view message);

// What a run's pass does with its payload bytes: they move the progress cursor, and Ctrl-C,
// looked for at each block, ends the program as SIGINT does (no output, no temporary file, the
// terminal restored).
std::function<void(uint64_t)> RunPayloadProgress(MenuContext& menu);

}  // namespace kelvo
