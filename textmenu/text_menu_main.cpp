// One source for the four text-menu programs: KELVO_TEXTMENU_VARIANT names the build.

#include <clocale>
#include <iostream>

#include "platform/os/ending_signals.h"
#include "textmenu/text_menu_program.h"

int main(int, char**, char** envp) {
  // Keys are decoded in the user's locale. The program takes no arguments.
  std::setlocale(LC_ALL, "");
  // An interrupted run leaves no temporary output and the terminal as it was.
  kelvo::CatchEndingSignals();
  return kelvo::RunTextMenuProgram(kelvo::KELVO_TEXTMENU_VARIANT, envp, std::cout, std::cerr);
}
