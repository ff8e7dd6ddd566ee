#pragma once
// The menu screen, its choice prompt and the rename prompt.

#include <string>
#include <string_view>

#include "textmenu/menu_context.h"

namespace kelvo {

// Draws the settings and the menu from scratch. The cursor ends on the prompt row, which long
// names push down.
void MainScreen(MenuContext& menu);

// Asks on the cursor's row until a digit 0..6 is typed; other keys change nothing.
int ReadChoice(MenuContext& menu);

// Shows `heading` and the name's current value, then replaces it by the line typed.
void RenamePrompt(MenuContext& menu, std::string_view heading, std::string& name);

}  // namespace kelvo
