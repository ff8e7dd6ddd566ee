#pragma once
// What ncurses reads from the keyboard, as the BIOS keys the programs compare. Pure, so the
// table is tested without a terminal.

#include <cwchar>
#include <optional>
#include <span>
#include <string>

#include "platform/console.h"

namespace kelvo {

// `status` and `code` as wget_wch gives them (OK with a character, KEY_CODE_YES with a key
// code). nullopt for a key the programs cannot receive: a character without a CP437 form (the
// caller beeps) or KEY_RESIZE (the caller redraws).
std::optional<Key> KeyFromCurses(int status, wint_t code);

// An Alt combination the BIOS has no code for (Alt and an umlaut or a sign): dropped without
// a beep, so no program ever sees it.
inline constexpr Key kIgnoredAltKey{0, 0};

// The key read right after ESC, which is how terminals send Alt and a key. nullopt when the two
// are separate keys (ESC and a control, cursor or function key, ESC among them); else Alt and
// that key: the BIOS's Alt key for a letter or digit, kIgnoredAltKey for any other character.
std::optional<Key> AltKeyFromCurses(int status, wint_t code);

// The numeric keypad in application mode sends ESC O and a letter for each key; terminfo names
// only a few of them, and ESC O read as Alt+O would turn keypad 1 into "q". The terminal teaches
// ncurses every one (define_key) under these key codes, which KeyFromCurses gives back as the
// digit, sign or Enter the key shows.
struct KeypadSequence {
  std::string sequence;
  int key_code;
};
std::span<const KeypadSequence> ApplicationKeypadSequences();

}  // namespace kelvo
