#pragma once
// The enciphering and deciphering runs of menu choices 3 and 4, and their password prompt.
// Each run asks, works, reports on the screen and returns to the menu; none ends the program.

#include <optional>

#include "cipher/cipher_key.h"
#include "textmenu/menu_context.h"

namespace kelvo {

// Reads the password masked and schedules a fresh key from it. nullopt: the line was empty
// (nothing shown), or the key schedule refused the password (said, and a key awaited).
std::optional<CipherKey> MenuPasswordPrompt(MenuContext& menu);

// OriginalName into the container EncipheredName, which is replaced without asking.
void MenuEncipherRun(MenuContext& menu);

// The container EncipheredName back into the name stored in it, beside the container; sets
// DecipheredName.
void MenuDecipherRun(MenuContext& menu);

}  // namespace kelvo
