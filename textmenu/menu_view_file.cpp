#include "textmenu/menu_view_file.h"

#include "platform/os/code_page.h"
#include "platform/os/name_patterns.h"
#include "platform/os/paths.h"

namespace kelvo {
namespace {

// The viewer's window on the screen: 56 columns, 16 rows.
constexpr int kLeft = 15, kTop = 7, kRight = 70, kBottom = 22;

void ShortcutLine(Console& console, std::string_view shortcut, const std::string& name) {
  console.Write(shortcut);
  console.Write(name);
  console.WriteLn(",");
}

// Runs the viewer on the entry and waits; it gets the terminal in normal mode meanwhile. An
// entry beginning with '-' goes as "./-...", which the viewer cannot take for an option.
void StartViewer(MenuContext& menu, const std::string& entry) {
  menu.console.Suspend();
  menu.run_child({"./" + std::string(kViewerName), PathArgument(Cp437ToUtf8(entry))});
  menu.console.Resume();
}

}  // namespace

std::string ReplaceShortcuts(std::string entry, const MenuNames& names) {
  if (entry == "1") entry = names.OriginalName;
  if (entry == "2") entry = names.EncipheredName;
  if (entry == "3") entry = names.DecipheredFileName();
  if (entry == "/1") entry = "1";
  if (entry == "/2") entry = "2";
  if (entry == "/3") entry = "3";
  return entry;
}

void MenuViewFile(MenuContext& menu) {
  Console& console = menu.console;
  const MessageSet& msg = menu.messages();
  console.ClrScr();
  if (!EntryExists(std::string(kViewerName))) {
    console.TextColor(kLightMagenta);
    console.GotoXY(15, 12);
    console.Write(msg.MsgViewerMissing);
    console.Write(kViewerName);
    console.ReadKey();
    return;
  }

  console.Window(kLeft, kTop, kRight, kBottom);
  console.ClrScr();
  console.WriteLn(msg.MsgViewHead);
  console.TextColor(kLightRed);
  console.WriteLn();
  ShortcutLine(console, msg.MsgViewShortcut1, menu.names.OriginalName);
  ShortcutLine(console, msg.MsgViewShortcut2, menu.names.EncipheredName);
  ShortcutLine(console, msg.MsgViewShortcut3, menu.names.DecipheredName);
  console.WriteLn();
  console.WriteLn(msg.MsgViewHint1);
  console.WriteLn(msg.MsgViewHint2);
  console.TextColor(kYellow);
  console.WriteLn();
  console.Write(msg.MsgViewPrompt);
  console.TextColor(kWhite);
  std::string entry = console.ReadLine();

  if (!entry.empty()) {
    entry = ReplaceShortcuts(std::move(entry), menu.names);
    if (AnyEntryMatches(Cp437ToUtf8(entry), Backslash::kIsOrdinary)) {
      StartViewer(menu, entry);
    } else {
      for (int i = 0; i < 4; ++i) console.WriteLn();
      console.TextColor(kLightMagenta);
      console.Write(msg.MsgFileMissing);
      console.Write(entry);
      console.ReadKey();
    }
  }
  console.Window(1, 1, kScreenColumns, kScreenRows);
}

}  // namespace kelvo
