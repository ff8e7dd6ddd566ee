#pragma once
// What ncurses reads from the keyboard, as the BIOS keys the programs compare. Pure, so the
// table is tested without a terminal. The terminal's cursor and function keys come as escape
// sequences (escape_sequences.h), not as ncurses' key codes.

#include <cwchar>
#include <optional>

#include "platform/console/console.h"

namespace kelvo {

// `status` and `code` as wget_wch gives them (OK with a character, KEY_CODE_YES with a key
// code). nullopt for a key the programs cannot receive: a character without a CP437 form (the
// caller beeps) or a key code (KEY_RESIZE and KEY_MOUSE, which the caller handles).
std::optional<Key> KeyFromCurses(int status, wint_t code);

// An Alt combination the BIOS has no code for (Alt and an umlaut or a sign): dropped without
// a beep, so no program ever sees it.
inline constexpr Key kIgnoredAltKey{0, 0};

// The key read right after ESC, which is how terminals send Alt and a key. nullopt when the two
// are separate keys (ESC and a control key, ESC among them); else Alt and that key: the BIOS's
// Alt key for a letter or digit, kIgnoredAltKey for any other character.
std::optional<Key> AltKeyFromCurses(int status, wint_t code);

}  // namespace kelvo
