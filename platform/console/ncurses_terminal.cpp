#include "platform/console/ncurses_terminal.h"

#include <curses.h>
#include <errno.h>
#include <stdlib.h>

#include <stdexcept>

#include "platform/console/curses_keys.h"
#include "platform/console/escape_sequences.h"
#include "platform/console/terminal_messages.h"
#include "platform/os/code_page.h"
#include "platform/os/descriptor_stream.h"
#include "platform/os/ending_signals.h"
#include "platform/os/terminal.h"

namespace kelvo {
namespace {

constexpr int kEscapeDelayMilliseconds = 25;

// The curses colour of each DOS colour 0..7; brown is dim yellow, the bright colours 8..15
// are these in bold.
constexpr short kCursesColours[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                     COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Pair 0 is the terminal's own default colours, so the 64 DOS combinations start at 1; a
// terminal with fewer pairs shows the last one (light gray on light gray) in its default.
short PairFor(int foreground, int background) {
  const int pair = 1 + background * 8 + foreground;
  return static_cast<short>(pair < COLOR_PAIRS ? pair : 0);
}

void InitPairs() {
  for (int background = 0; background < 8; ++background) {
    for (int foreground = 0; foreground < 8; ++foreground) {
      const short pair = PairFor(foreground, background);
      if (pair != 0) init_pair(pair, kCursesColours[foreground], kCursesColours[background]);
    }
  }
}

// A string capability of the terminal, nullptr when it has none.
const char* StringCapability(const char* name) {
  const char* value = tigetstr(name);
  return value == reinterpret_cast<char*>(-1) ? nullptr : value;
}

// Clears the terminal's own screen, once endwin has given it back.
void ClearTerminal() {
  if (const char* clear_screen = StringCapability("clear")) putp(clear_screen);
  fflush(stdout);
}

// Draws at a terminal position, 0-based.
void DrawCell(int x, int y, const Cell& cell, const ShownGlyph& glyph, bool colours) {
  attr_t attributes = A_NORMAL;
  short pair = 0;
  if (cell.Foreground() >= 8) attributes |= A_BOLD;
  if (cell.Blinks()) attributes |= A_BLINK;
  if (colours) {
    pair = PairFor(cell.Foreground() & 7, cell.Background());
  } else if (cell.Background() != kBlack) {
    attributes |= A_REVERSE;
  }
  if (glyph.wide == 0) {
    mvaddch(y, x, glyph.line_drawing | attributes | COLOR_PAIR(pair));
    return;
  }
  const wchar_t text[2] = {glyph.wide, L'\0'};
  cchar_t shown;
  setcchar(&shown, text, attributes, pair, nullptr);
  mvadd_wch(y, x, &shown);
}

// ESC and the key after it, which is how terminals send Alt and that key; ESC alone when that
// key is one of its own or none came within the escape delay, which has passed by now.
Key AltOrEscape() {
  const Key escape{kEscapeCharacter, 0};
  timeout(0);
  wint_t next = 0;
  const int status = get_wch(&next);
  if (status == ERR) return escape;
  if (const std::optional<Key> alt = AltKeyFromCurses(status, next)) return *alt;
  if (status == KEY_CODE_YES) {
    ungetch(static_cast<int>(next));
  } else {
    unget_wch(static_cast<wchar_t>(next));
  }
  return escape;
}

// ncurses takes a key for a sequence only as the terminfo entry lists it, and terminals (tmux
// in between among them) send forms it does not list; the programs read every sequence by its
// shape instead (ReadEscapeSequence). Only the mouse's reports stay with ncurses. It numbers
// the keys of extended capabilities (kRIT5 and the like) on from KEY_MAX, one number for each
// extended string an entry has; none has nearly a thousand.
void LeaveKeysToTheSequences() {
  constexpr int kLastKeyCode = KEY_MAX + 1000;
  for (int code = KEY_MIN; code <= kLastKeyCode; ++code) {
    if (code != KEY_MOUSE) keyok(code, FALSE);
  }
}

}  // namespace

Outcome<std::unique_ptr<NcursesTerminal>> NcursesTerminal::Open(std::string_view program_name,
                                                                const TerminalMessages& messages) {
  const std::string name(program_name);
  if (!IsTerminal(kStandardInput) || !IsTerminal(kStandardOutput)) {
    return Failure{messages.no_terminal(name)};
  }
  const char* set_type = getenv("TERM");
  const std::string type = set_type != nullptr ? set_type : "";
  ::screen* terminal = newterm(nullptr, stdout, stdin);
  if (terminal == nullptr) return Failure{messages.unknown_terminal(name, type)};
  const auto refuse = [terminal](std::string message) {
    endwin();
    delscreen(terminal);
    return Failure{std::move(message)};
  };
  // Without cursor addressing nothing could be drawn where it belongs.
  if (StringCapability("cup") == nullptr) return refuse(messages.no_cursor_addressing(name, type));
  int rows = 0, columns = 0;
  getmaxyx(stdscr, rows, columns);
  if (columns < kScreenColumns || rows < kScreenRows) {
    return refuse(messages.too_small(name, columns, rows));
  }
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  LeaveKeysToTheSequences();
  // The escape delay is waited for in ReadEscapeSequence; a mouse report comes whole.
  set_escdelay(0);
  curs_set(1);
  if (has_colors()) {
    start_color();
    InitPairs();
  }
  return std::unique_ptr<NcursesTerminal>(new NcursesTerminal(terminal, name, messages));
}

NcursesTerminal::NcursesTerminal(::screen* terminal, std::string program_name,
                                 const TerminalMessages& messages)
    : terminal_(terminal),
      program_name_(std::move(program_name)),
      messages_(messages),
      colours_(has_colors()),
      glyphs_(GlyphsForLocale()),
      restored_on_end_([] { endwin(); }) {}

NcursesTerminal::~NcursesTerminal() {
  endwin();
  if (cleared_at_end_) ClearTerminal();
  delscreen(terminal_);
}

void NcursesTerminal::ClearAtEnd() { cleared_at_end_ = true; }

void NcursesTerminal::Show(const CellScreen& screen, int cursor_column, int cursor_row) {
  requested_ = screen;
  cursor_column_ = cursor_column;
  cursor_row_ = cursor_row;
  Draw();
}

void NcursesTerminal::SetSurround(const Cell& surround) {
  if (surround == surround_) return;
  surround_ = surround;
  redraw_due_ = true;
}

void NcursesTerminal::Bell() { beep(); }

void NcursesTerminal::SetCursorVisible(bool visible) {
  if (visible == cursor_visible_) return;
  cursor_visible_ = visible;
  curs_set(visible ? 1 : 0);
}

void NcursesTerminal::EnableMouse() {
  // Presses and releases, not clicks: ncurses would otherwise wait to tell a click from a press.
  mouseinterval(0);
  mousemask(BUTTON1_PRESSED | BUTTON2_PRESSED | BUTTON3_PRESSED | BUTTON1_RELEASED |
                BUTTON2_RELEASED | BUTTON3_RELEASED,
            nullptr);
}

void NcursesTerminal::Suspend() {
  def_prog_mode();
  endwin();
  // The child starts on a clear screen, not on whatever the shell left there.
  ClearTerminal();
}

void NcursesTerminal::Resume() {
  reset_prog_mode();
  redraw_due_ = true;
}

Key NcursesTerminal::ReadKey() {
  if (waiting_) {
    const Key key = *waiting_;
    waiting_.reset();
    return key;
  }
  return *NextKey(true);
}

bool NcursesTerminal::KeyWaiting() {
  if (!waiting_) waiting_ = NextKey(false);
  return waiting_.has_value();
}

bool NcursesTerminal::TooSmall() const { return COLS < kScreenColumns || LINES < kScreenRows; }

void NcursesTerminal::Draw() {
  // ncurses learns of a new size only when it next reads a key; a run may not read one for long.
  FollowTerminalSize();
  if (TooSmall()) {
    erase();
    mvaddstr(0, 0, messages_.too_small(program_name_, COLS, LINES).c_str());  // wraps if need be
    refresh();
    redraw_due_ = true;
    return;
  }
  if (redraw_due_) {
    clear();
    // A larger terminal shows the screen in its middle, on the surround.
    left_ = (COLS - kScreenColumns) / 2;
    top_ = (LINES - kScreenRows) / 2;
    for (int y = 0; y < LINES; ++y) {
      for (int x = 0; x < COLS; ++x)
        DrawCell(x, y, surround_, glyphs_[surround_.character], colours_);
    }
  }
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = requested_.At(column, row);
      if (redraw_due_ || cell != drawn_.At(column, row)) {
        DrawCell(left_ + column - 1, top_ + row - 1, cell, glyphs_[cell.character], colours_);
      }
    }
  }
  drawn_ = requested_;
  redraw_due_ = false;
  move(top_ + cursor_row_ - 1, left_ + cursor_column_ - 1);
  refresh();
}

void NcursesTerminal::FollowTerminalSize() {
  const std::optional<TerminalSize> size = SizeOfTerminal(kStandardOutput);
  if (!size || size->columns == 0 || size->rows == 0) return;
  if (size->columns == COLS && size->rows == LINES) return;
  resizeterm(size->rows, size->columns);
  redraw_due_ = true;
}

InputEvent NcursesTerminal::ReadEvent() {
  if (waiting_) return InputEvent{InputEvent::Kind::kKey, ReadKey(), {}};
  return *NextEvent(true, true);
}

std::optional<Key> NcursesTerminal::NextKey(bool wait) {
  const std::optional<InputEvent> event = NextEvent(wait, false);
  if (!event) return std::nullopt;
  return event->key;
}

std::optional<InputEvent> NcursesTerminal::NextEvent(bool wait, bool with_mouse) {
  for (;;) {
    EndIfSignalled();  // the wait below returns early with EINTR when a signal comes
    timeout(wait ? -1 : 0);
    wint_t code = 0;
    errno = 0;
    const int status = get_wch(&code);
    if (status == ERR) {
      if (!wait) return std::nullopt;
      if (errno == EINTR) continue;
      throw std::runtime_error(messages_.keyboard_gone(program_name_));
    }
    if (status == KEY_CODE_YES && code == KEY_RESIZE) {
      redraw_due_ = true;
      Draw();
      continue;
    }
    if (status == KEY_CODE_YES && code == KEY_MOUSE) {
      MEVENT mouse;
      if (getmouse(&mouse) != OK) continue;
      const bool released =
          (mouse.bstate & (BUTTON1_RELEASED | BUTTON2_RELEASED | BUTTON3_RELEASED)) != 0;
      const uint8_t buttons = static_cast<uint8_t>(
          ((mouse.bstate & (BUTTON1_PRESSED | BUTTON1_RELEASED)) != 0 ? kLeftButton : 0) |
          ((mouse.bstate & (BUTTON3_PRESSED | BUTTON3_RELEASED)) != 0 ? kRightButton : 0) |
          ((mouse.bstate & (BUTTON2_PRESSED | BUTTON2_RELEASED)) != 0 ? kMiddleButton : 0));
      const std::optional<InputEvent> click =
          Click(mouse.x + 1, mouse.y + 1, buttons, released, with_mouse);
      if (click) return click;
      continue;
    }
    std::optional<Key> key = KeyFromCurses(status, code);
    if (key && key->character == kEscapeCharacter) {
      const EscapeSequence sequence = ReadEscapeSequence();
      switch (sequence.kind) {
        case EscapeSequence::Kind::kMouse:
          if (const std::optional<InputEvent> click = ReportedClick(sequence.mouse, with_mouse)) {
            return click;
          }
          continue;
        case EscapeSequence::Kind::kKey:
          key = sequence.key;
          break;
        case EscapeSequence::Kind::kUnknown:
          key = kUnknownKey;
          break;
        default:
          key = AltOrEscape();
      }
    }
    if (key == kIgnoredAltKey) continue;
    if (key && !TooSmall()) return InputEvent{InputEvent::Kind::kKey, *key, {}};
    beep();
  }
}

EscapeSequence NcursesTerminal::ReadEscapeSequence() {
  std::string bytes(1, static_cast<char>(kEscapeCharacter));
  EscapeSequence sequence = DecodeEscapeSequence(bytes, false);
  while (sequence.kind == EscapeSequence::Kind::kIncomplete) {
    timeout(kEscapeDelayMilliseconds);
    const int byte = getch();
    if (byte == ERR || byte > 0xFF) {
      if (byte != ERR) ungetch(byte);  // a resize: no part of the sequence, it comes after it
      sequence = DecodeEscapeSequence(bytes, true);
    } else {
      bytes += static_cast<char>(byte);
      sequence = DecodeEscapeSequence(bytes, false);
    }
  }
  // What does not belong to the sequence comes next, as keys of its own.
  for (size_t i = bytes.size(); i > sequence.length; --i) {
    ungetch(static_cast<unsigned char>(bytes[i - 1]));
  }
  return sequence;
}

std::optional<InputEvent> NcursesTerminal::ReportedClick(const MouseClick& report,
                                                         bool with_mouse) {
  if (!report.released) {
    if (report.buttons != 0) reported_buttons_ = report.buttons;
    return Click(report.column, report.row, report.buttons, false, with_mouse);
  }
  // An X10 release does not say which button went up: the one that went down last.
  const uint8_t buttons = report.buttons != 0 ? report.buttons : reported_buttons_;
  return Click(report.column, report.row, buttons, true, with_mouse);
}

std::optional<InputEvent> NcursesTerminal::Click(int x, int y, uint8_t buttons, bool released,
                                                 bool with_mouse) const {
  const int column = x - left_, row = y - top_;
  if (!with_mouse || TooSmall() || buttons == 0 || column < 1 || column > kScreenColumns ||
      row < 1 || row > kScreenRows) {
    return std::nullopt;
  }
  return InputEvent{InputEvent::Kind::kMouse, {}, MouseClick{column, row, buttons, released}};
}

}  // namespace kelvo
