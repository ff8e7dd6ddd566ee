#pragma once
// MenuViewFile: asks for a file, with three shortcuts for the program's names, and shows it
// with the external viewer from the current directory.

#include <string>

#include "textmenu/menu_context.h"

namespace kelvo {

void MenuViewFile(MenuContext& menu);

// The entry after the shortcut replacements, each applied to what the one before left: "1",
// "2", "3" become the names, then "/1", "/2", "/3" become "1", "2", "3".
std::string ReplaceShortcuts(std::string entry, const MenuNames& names);

}  // namespace kelvo
