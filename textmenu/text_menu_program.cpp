#include "textmenu/text_menu_program.h"

#include "textmenu/menu_runs.h"
#include "textmenu/menu_screens.h"
#include "textmenu/menu_view_file.h"

namespace kelvo {

int RunTextMenu(MenuContext& menu) {
  Console& console = menu.console;
  const MessageSet& msg = menu.messages();
  for (;;) {
    MainScreen(menu);
    switch (ReadChoice(menu)) {
      case 0:
        console.TextBackground(kBlack);
        console.TextColor(kLightGray);
        console.ClrScr();
        console.Flush();
        return 0;
      case 1:
        RenamePrompt(menu, msg.MsgItem1, menu.names.OriginalName);
        break;
      case 2:
        RenamePrompt(menu, msg.MsgItem2, menu.names.EncipheredName);
        break;
      case 3:
        MenuEncipherRun(menu);
        break;
      case 4:
        MenuDecipherRun(menu);
        break;
      case 5:
        MenuViewFile(menu);
        break;
      default:  // 6 only redraws
        break;
    }
  }
}

}  // namespace kelvo
