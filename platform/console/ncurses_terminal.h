#pragma once
// The console on a real terminal, through ncurses: the 80 x 25 cells at the top left of the
// terminal, drawn as the Unicode glyphs of code page 437, and the keyboard as BIOS keys.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/console/console.h"
#include "platform/console/escape_sequences.h"
#include "platform/console/shown_glyphs.h"
#include "platform/console/terminal_messages.h"
#include "platform/os/ending_signals.h"
#include "platform/os/outcome.h"

struct screen;  // ncurses' SCREEN

namespace kelvo {

class NcursesTerminal : public DisplayAdapter, public InputAdapter {
 public:
  // Takes the terminal on standard input and output; set the locale (setlocale(LC_ALL, ""))
  // before, so the glyphs go out in the terminal's encoding. Fails, worded for the user, when
  // there is no terminal, one that cannot place the cursor, or one smaller than 80 x 25.
  // `messages` (static, like the two message sets) says so in the program's language.
  static Outcome<std::unique_ptr<NcursesTerminal>> Open(std::string_view program_name,
                                                        const TerminalMessages& messages);
  // Gives the terminal back as it was, or cleared after ClearAtEnd.
  ~NcursesTerminal() override;
  NcursesTerminal(const NcursesTerminal&) = delete;
  NcursesTerminal& operator=(const NcursesTerminal&) = delete;

  // On a terminal larger than the screen, the screen stands in its middle and the rest shows
  // the surround (SetSurround); a new terminal size is followed at once.
  void Show(const CellScreen& screen, int cursor_column, int cursor_row) override;
  void SetSurround(const Cell& surround) override;
  void Bell() override;
  void Suspend() override;
  void Resume() override;
  void SetCursorVisible(bool visible) override;

  // Reports presses and releases of the left, right and middle buttons from now on, through
  // ReadEvent.
  void EnableMouse();
  // The terminal's own screen is cleared when it is given back: what was there before Open
  // (the screen the alternate one covered) goes too.
  void ClearAtEnd();

  // Keys without a CP437 form are refused with a beep. ESC and a key within the escape delay
  // are Alt and that key; one without a BIOS Alt code (an umlaut) is dropped. Escape sequences
  // are read whole, whatever the terminfo entry lists: a known one gives its key (the numeric
  // keypad its digits, signs and Enter in either keypad mode), any other kUnknownKey. While the
  // terminal is too small to show the screen, keys are refused.
  // Throws std::runtime_error when the keyboard is gone (end of input). An ending signal
  // (ending_signals.h) ends the program while it waits.
  Key ReadKey() override;
  bool KeyWaiting() override;
  InputEvent ReadEvent() override;

 private:
  NcursesTerminal(::screen* terminal, std::string program_name, const TerminalMessages& messages);

  bool TooSmall() const;
  // Brings the terminal up to requested_, every cell when a redraw is due.
  void Draw();
  // Takes a new terminal size ncurses has not noticed yet; a redraw is due then.
  void FollowTerminalSize();
  // The next key the programs can receive; with `wait` false, nullopt when none is there.
  std::optional<Key> NextKey(bool wait);
  // The same for keys and mouse presses; mouse presses only with `with_mouse`.
  std::optional<InputEvent> NextEvent(bool wait, bool with_mouse);
  // The sequence that an ESC ncurses gave starts, read whole; ESC alone or with the key after
  // it when it starts none.
  EscapeSequence ReadEscapeSequence();
  // A report that came as a sequence, as a click on the screen.
  std::optional<InputEvent> ReportedClick(const MouseClick& report, bool with_mouse);
  // A press or release at a 1-based terminal cell, as a click on the screen; nullopt off the
  // screen, without `with_mouse`, and while the terminal is too small.
  std::optional<InputEvent> Click(int x, int y, uint8_t buttons, bool released,
                                  bool with_mouse) const;

  ::screen* terminal_;
  std::string program_name_;
  const TerminalMessages& messages_;
  bool colours_;
  std::array<ShownGlyph, 256> glyphs_;  // by CP437 code, for the locale of Open
  CellScreen requested_;  // the last screen Show was given
  int cursor_column_ = 1, cursor_row_ = 1;
  CellScreen drawn_;  // what the terminal shows, when redraw_due_ is false
  Cell surround_;
  int left_ = 0, top_ = 0;  // where the screen's (1, 1) stands on the terminal, 0-based
  bool redraw_due_ = true;
  bool cursor_visible_ = true;
  std::optional<Key> waiting_;  // a key KeyWaiting took from ncurses
  // The buttons of the last press reported as a sequence.
  uint8_t reported_buttons_ = 0;
  bool cleared_at_end_ = false;
  TerminalRestoredOnEnd restored_on_end_;
};

}  // namespace kelvo
