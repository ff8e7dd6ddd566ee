/*
 * Builds the program's fixed dialogs once and leaves them in AppViews' members. Two helpers supply
 * the shared frames, one for the password boxes and one for the progress boxes, and each dialog
 * takes ownership of its texts. Texts are CP437 bytes written as hex escapes: \x81 is ü, \x94 ö
 * and \xE1 ß. Such an escape swallows every hex digit after it, so a following letter from a to f
 * needs the literal split.
 */
#include "fullscreen/app_views.h"

namespace kelvo {
namespace {

// The result holds only the prompt and the key hint, with closing switched off.
std::unique_ptr<Dialog> PasswordFrame(const Rect& bounds, const char* title, const Rect& prompt_bounds,
                                      const char* prompt) {
  auto dialog = std::make_unique<Dialog>(bounds, title);
  dialog->closable = false;
  dialog->Own(std::make_unique<StaticText>(prompt_bounds, prompt));
  dialog->Own(std::make_unique<StaticText>(Rect(4, 6, 40, 7), "<Enter> f\x81r ok., <ESC> f\x81r Abbruch"));
  return dialog;
}

// Leaves closable at its default, unlike the password frame.
std::unique_ptr<Dialog> ProgressDialog(const Rect& bounds, const char* title, const char* text) {
  auto dialog = std::make_unique<Dialog>(bounds, title);
  dialog->Own(std::make_unique<StaticText>(Rect(3, 2, 30, 3), text));
  dialog->Own(std::make_unique<StaticText>(Rect(7, 4, 35, 5), "==  <ESC> f\x81r Abbruch  =="));
  return dialog;
}

}  // namespace

void AppViews::BuildDialogs() {
  PasswordDialog = PasswordFrame(Rect(14, 7, 57, 16), "  Pa\xE1worteingabe  ", Rect(12, 2, 30, 3),
                                 "Pa\xE1wort eingeben :");
  EncipherProgressDialog = ProgressDialog(Rect(19, 10, 57, 17), "  Verschl\x81sselung  ", "Codiere ...");
  DecipherProgressDialog =
      ProgressDialog(Rect(19, 10, 59, 17), "  Entschl\x81sselung  ", "Decodiere ...");
  // As large as the password dialog, 43 by 9, but one column right and one row down.
  VerifyDialog = PasswordFrame(Rect(15, 8, 58, 17), "  Pa\xE1wortverifikation  ", Rect(7, 2, 35, 3),
                               "Pa\xE1wort nochmals eingeben :");

  AboutDialog = std::make_unique<Dialog>(Rect(18, 6, 56, 17), "Verschl\x81sselungssoftware");
  // \xAF and \xAE are the CP437 marks » and «, here pointing inwards at the name.
  AboutDialog->Own(std::make_unique<StaticText>(Rect(8, 3, 37, 4), " \xAF Kelvo!  v2.1 pro \xAE"));
  AboutDialog->Own(std::make_unique<StaticText>(Rect(6, 5, 37, 6), "(c) 2024  Kelvo!-Team, Linux"));
  AboutDialog->Own(std::make_unique<Button>(Rect(14, 8, 24, 10), "~O~k", cmOK, true));

  DeleteProgressDialog = ProgressDialog(Rect(19, 10, 57, 17), "  L\x94schen  ", " L\x94sche ...");
}

}  // namespace kelvo
