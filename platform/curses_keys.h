#pragma once
// What ncurses reads from the keyboard, as the BIOS keys the programs compare. Pure, so the
// table is tested without a terminal.

#include <cwchar>
#include <optional>

#include "platform/console.h"

namespace kelvo {

// `status` and `code` as wget_wch gives them (OK with a character, KEY_CODE_YES with a key
// code). nullopt for a key the programs cannot receive: a character without a CP437 form (the
// caller beeps) or KEY_RESIZE (the caller redraws).
std::optional<Key> KeyFromCurses(int status, wint_t code);

// The Alt key for the key read right after ESC, which is how terminals send Alt+letter;
// nullopt when it is not a letter (then the two are separate keys).
std::optional<Key> AltKeyFromCurses(int status, wint_t code);

}  // namespace kelvo
