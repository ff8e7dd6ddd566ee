#include "textmenu/menu_screens.h"

namespace kelvo {

int ReadChoice(MenuContext& menu) {
  Console& console = menu.console;
  const int row = console.WhereY();
  for (;;) {
    console.TextColor(kLightRed);
    console.GotoXY(menu.edition().choice_prompt_column, row);
    console.Write(menu.messages().MsgChoicePrompt);
    console.TextColor(kWhite);
    console.GotoXY(menu.edition().choice_key_column, row);
    // Only a digit converts to a number; 7, 8 and 9 are no choice either. Cursor, function and
    // Alt keys are none: their scan codes (Alt+B's is '0') are no digits.
    const uint8_t key = console.ReadCharacter();
    if (key >= '0' && key <= '6') return key - '0';
  }
}

}  // namespace kelvo
