/*
 * Reads one masked line from the keyboard while a dialog stands on the desktop, drawing its stars
 * straight into the screen cells. The loop ends on Enter or ESC, and ended_by tells the caller
 * which. With ESC the text typed so far is still returned, so callers must look at the key.
 */
#include "fullscreen/password_entry.h"

namespace kelvo {
namespace {

constexpr size_t kLongestPassword = 30;
constexpr int kFieldWidth = 32;

}  // namespace

MaskedLine MaskedLineEditor(TCipherApp& app, Dialog& dialog, int column, int row) {
  // Also when the keyboard goes away: the dialog leaves the screen and the focus comes back.
  struct Shown {
    Group& owner;
    Dialog& dialog;
    View* previous;
    ~Shown() {
      owner.Remove(dialog);
      // The view that had the focus may have left the desktop meanwhile, so it is looked up before
      // it is made current again.
      if (previous != nullptr && owner.Contains(*previous)) owner.SetCurrent(previous);
    }
  } shown{app.desktop(), dialog, app.desktop().current()};
  app.desktop().Insert(dialog);
  app.Redraw();

  CellScreen& screen = app.screen();
  const uint8_t attribute = app.progress().ConsoleAttribute;
  const auto put = [&](int x, uint8_t character) {
    if (x >= 1 && x <= kScreenColumns) screen.At(x, row) = Cell{character, attribute};
  };
  // The blank field starts one cell before the text: for column 21 it covers 20 to 51, leaving one
  // free cell on each side of 30 stars.
  for (int x = column - 1; x < column - 1 + kFieldWidth; ++x) put(x, ' ');
  app.ShowScreen();

  MaskedLine line{.text = Secret::WithRoom(kLongestPassword)};
  int x = column;
  do {
    const Key key = app.input().ReadKey();
    line.ended_by = key.character;
    if (key.IsExtended()) {
      app.display().Bell();
    } else if (key.IsPrintable() && line.text.Append(key.character)) {
      put(x++, '*');
    } else if (key.character != kBackspaceCharacter && key.character != kEnterCharacter &&
               key.character != kEscapeCharacter) {
      // A printable character that Append refused also ends up here and beeps without a star.
      // Backspace on an empty line matches no branch and is silently ignored.
      app.display().Bell();
    } else if (key.character == kBackspaceCharacter && !line.text.empty()) {
      put(--x, ' ');
      line.text.DropLast();
    }
    app.ShowScreen();
  } while (line.ended_by != kEnterCharacter && line.ended_by != kEscapeCharacter);
  return line;
}

}  // namespace kelvo
