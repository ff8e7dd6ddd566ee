#include "textmenu/menu_screens.h"

namespace kelvo {

void RenamePrompt(MenuContext& menu, std::string_view heading, std::string& name) {
  Console& console = menu.console;
  console.ClrScr();
  console.GotoXY(15, 10);
  console.TextColor(kLightRed);
  console.WriteLn(heading);
  console.GotoXY(15, 12);
  console.TextColor(kCyan);
  console.Write(menu.messages().MsgOldName);
  console.TextColor(kLightRed);
  console.Write(name);
  console.GotoXY(15, 14);
  console.Write(menu.messages().MsgNewName);
  console.TextColor(kWhite);
  name = console.ReadLine();
}

}  // namespace kelvo
