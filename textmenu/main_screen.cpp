#include "textmenu/menu_screens.h"

namespace kelvo {
namespace {

void NameRow(Console& console, std::string_view label, const std::string& name) {
  console.TextColor(kCyan);
  console.Write(label);
  console.TextColor(kLightRed);
  console.WriteLn(name);
}

// The number part in white, the rest light red; only items 1 and 2 need the dots added.
void MenuItem(Console& console, std::string_view key, std::string_view dots,
              std::string_view text) {
  console.TextColor(kWhite);
  console.Write(key);
  console.TextColor(kLightRed);
  console.Write(dots);
  console.WriteLn(text);
}

}  // namespace

void MainScreen(MenuContext& menu) {
  Console& console = menu.console;
  const MessageSet& msg = menu.messages();
  // The English rows hold one empty row above the names where the German hold a second one
  // below, and they change colour before, not after, the empty row under the warnings.
  const bool english = menu.edition().language == Language::kEnglish;

  console.TextBackground(kBlue);
  console.TextColor(kYellow);
  console.ClrScr();
  console.GotoXY(menu.variant.title_position.column, menu.variant.title_position.row);
  console.Write(menu.variant.MsgTitle);
  console.GotoXY(menu.variant.rule_position.column, menu.variant.rule_position.row);
  console.Write(menu.variant.MsgTitleRule);
  console.WriteLn();
  console.WriteLn();
  console.WriteLn(msg.MsgSettingsHeading);
  console.WriteLn(msg.MsgSettingsRule);
  if (english) {
    console.TextColor(kCyan);
    console.WriteLn();
  }
  NameRow(console, msg.MsgOriginalLabel, menu.names.OriginalName);
  NameRow(console, msg.MsgEncipheredLabel, menu.names.EncipheredName);
  console.WriteLn();
  console.TextColor(kYellow);
  if (!english) console.WriteLn();

  console.Write(msg.MsgWarnEncipherStart);
  console.Write(menu.names.EncipheredName);
  console.WriteLn(msg.MsgWarnEncipherEnd);
  console.WriteLn(msg.MsgWarnDecipher);
  console.TextColor(kYellow + kBlink);
  console.WriteLn(msg.MsgWarnNoConfirm);
  if (english) console.TextColor(kYellow);
  console.WriteLn();
  if (!english) console.TextColor(kYellow);

  console.WriteLn(msg.MsgMenuHeading);
  console.WriteLn(msg.MsgMenuRule);
  MenuItem(console, msg.MsgItem1Key, msg.MsgItemDots, msg.MsgItem1);
  MenuItem(console, msg.MsgItem2Key, msg.MsgItemDots, msg.MsgItem2);
  MenuItem(console, msg.MsgItem3Key, {}, msg.MsgItem3);
  MenuItem(console, msg.MsgItem4Key, {}, msg.MsgItem4);
  MenuItem(console, msg.MsgItem5Key, {}, msg.MsgItem5);
  MenuItem(console, msg.MsgItem0Key, {}, msg.MsgItem0);
  console.WriteLn();
}

}  // namespace kelvo
