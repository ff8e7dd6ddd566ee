#pragma once
// The text-menu program: the menu loop, and the program around it.

#include <ostream>

#include "textmenu/menu_context.h"

namespace kelvo {

// Draws the menu and carries out choices until choice 0; returns the exit code, 0.
int RunTextMenu(MenuContext& menu);

// The program of one build: the coprocessor check, the terminal, the menu. Returns the exit
// code: 0, 1 without a usable terminal, 255 for a coprocessor build that finds none.
int RunTextMenuProgram(const BuildVariant& variant, const char* const* envp, std::ostream& out,
                       std::ostream& err);

}  // namespace kelvo
