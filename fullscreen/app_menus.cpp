/*
 * Lays out the application's menu bar and status line as tables that tie a German text to a
 * command, a key and a help context. Choosing an item runs nothing here: the command reaches
 * TCipherApp::HandleEvent as an event, and DoCommand starts the run, dialog or viewer for it.
 * cmHelp is taken earlier, in GetEvent, while cmQuit and cmMenu have no case in DoCommand.
 */
#include "fullscreen/cipher_app.h"
#include "fullscreen/commands.h"
#include "platform/views/menus.h"

namespace kelvo {

std::unique_ptr<MenuBar> TCipherApp::InitMenuBar(const Rect& bounds) {
  // The letter between tildes picks the item, so it must stay unique within its menu. Key code and
  // key text are separate fields: moving a shortcut means changing both, such as kbCtrlO and
  // "Strg-O".
  std::vector<SubMenu> menus = {
      {" ~D~ateinamen ",
       hcFileNameMenu,
       {
           {"~O~riginaldatei ...", cmChooseOriginal, kbCtrlO, "Strg-O", hcOriginalName},
           {"ver~s~chl\x81ss. Datei ...", cmChooseEnciphered, kbCtrlS, "Strg-S", hcEncipheredName},
           {"e~n~tschl\x81ss. Datei ...", cmChooseDeciphered, kbCtrlN, "Strg-N", hcDecipheredName},
           {"~D~ateibetrachter ...", cmChooseViewer, kbNoKey, "", hcChooseViewer},
           MenuItem::Separator(),
           {"Programm ~b~eenden", cmQuit, kbAltX, "Alt-X", hcQuit},
       }},
      {" ~K~elvo ",
       hcNoContext,
       {
           {"~V~erschl\x81sseln", cmEncipher, kbAltV, "Alt-V", hcEncipher},
           {"~E~ntschl\x81sseln", cmDecipher, kbAltE, "Alt-E", hcDecipher},
           {"~P~a\xE1wort ...", cmSetPassword, kbAltP, "Alt-P", hcPassword},
       }},
      {" ~B~etrachten ",
       hcViewMenu,
       {
           {"~O~riginaldatei", cmViewOriginal, kbNoKey, "", hcViewOriginal},
           {"ver~s~chl\x81ss. Datei", cmViewEnciphered, kbNoKey, "", hcViewEnciphered},
           {"e~n~tschl\x81ss. Datei", cmViewDeciphered, kbNoKey, "", hcViewDeciphered},
           {"~a~ndere Datei ...", cmViewOther, kbNoKey, "", hcViewOther},
       }},
      {" ~H~ilfe ",
       hcNoContext,
       {
           {"~W~as ist Kelvo! ?", cmHelpIntro, kbNoKey, "", hcNoContext},
           {"~K~ommandozeilenoptionen", cmHelpCommandLine, kbNoKey, "", hcCommandLine},
           MenuItem::Separator(),
           // Alt-A works, though the item shows no key.
           {"~A~bout ...", cmAbout, kbAltA, "", hcNoContext},
       }},
  };
  return std::make_unique<MenuBar>(bounds, std::move(menus));
}

std::unique_ptr<StatusLine> TCipherApp::InitStatusLine(const Rect& bounds) {
  // As in the menus, the texts are code page 437 bytes: \x81 is the u umlaut.
  return std::make_unique<StatusLine>(bounds, std::vector<StatusItem>{
                                                  {"~Alt-X~ Beenden", kbAltX, cmQuit},
                                                  {"~F10~ Men\x81", kbF10, cmMenu},
                                                  {"~F1~ Hilfe", kbF1, cmHelp},
                                              });
}

}  // namespace kelvo
