#pragma once
// The text console of the DOS programs: an 80 x 25 colour cell screen with a text window,
// written in code page 437, and a keyboard. Programs draw through Console; only the terminal
// adapters (ncurses, or memory in tests) show the cells and deliver keys.

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace kelvo {

// Text attribute colours: 0..15 as foreground, 0..7 as background; kBlink added to a
// foreground makes it blink.
enum Colour : uint8_t {
  kBlack = 0,
  kBlue = 1,
  kGreen = 2,
  kCyan = 3,
  kRed = 4,
  kMagenta = 5,
  kBrown = 6,
  kLightGray = 7,
  kDarkGray = 8,
  kLightBlue = 9,
  kLightGreen = 10,
  kLightCyan = 11,
  kLightRed = 12,
  kLightMagenta = 13,
  kYellow = 14,
  kWhite = 15,
  kBlink = 128,
};

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;

// One screen cell: a CP437 character and a DOS attribute (bits 0..3 foreground, 4..6
// background, 7 blink).
struct Cell {
  uint8_t character = ' ';
  uint8_t attribute = 0x07;

  uint8_t Foreground() const { return attribute & 0x0F; }
  uint8_t Background() const { return (attribute >> 4) & 0x07; }
  bool Blinks() const { return (attribute & 0x80) != 0; }
  friend bool operator==(const Cell&, const Cell&) = default;
};

// The whole screen. Columns and rows are 1-based screen positions, (1, 1) at the top left.
class CellScreen {
 public:
  Cell& At(int column, int row) { return cells_[(row - 1) * kScreenColumns + (column - 1)]; }
  const Cell& At(int column, int row) const {
    return cells_[(row - 1) * kScreenColumns + (column - 1)];
  }
  // The characters of one row, columns `from`..`to`, as CP437 text (tests read screens so).
  std::string RowText(int row, int from = 1, int to = kScreenColumns) const;

 private:
  std::array<Cell, kScreenColumns * kScreenRows> cells_{};
};

// A key as the BIOS gives it: a CP437 character, or character 0 and the scan code of an
// extended key (cursor and function keys, Alt combinations).
inline constexpr uint8_t kInterruptCharacter = 0x03;  // Ctrl-C, which a raw terminal sends as a key

struct Key {
  uint8_t character = 0;
  uint8_t scan_code = 0;
  // A printable character whose CP437 code is a control code's (§ is 0x15, ¶ 0x14): the
  // terminal sent that character, not the control key of the same code (Ctrl+U).
  bool glyph = false;

  bool IsExtended() const { return character == 0; }
  // A character the line editors take.
  bool IsPrintable() const { return character >= 0x20 || glyph; }
  // Ctrl-C, not the heart that shares its code.
  bool IsInterrupt() const { return character == kInterruptCharacter && !glyph; }
  friend bool operator==(const Key&, const Key&) = default;
};

// A sequence the terminal sent that stands for no key the programs know, which the BIOS never
// gives: the line editors refuse it with a beep, everything else passes over it.
inline constexpr Key kUnknownKey{0, 0xFF};

// A mouse button pressed or released at a screen position (1-based, as the console's).
// `buttons`: a bit for each button pressed or released, kLeftButton, kRightButton, kMiddleButton.
struct MouseClick {
  int column = 1;
  int row = 1;
  uint8_t buttons = 0;
  bool released = false;
  friend bool operator==(const MouseClick&, const MouseClick&) = default;
};
inline constexpr uint8_t kLeftButton = 1;
inline constexpr uint8_t kRightButton = 2;
inline constexpr uint8_t kMiddleButton = 4;

// What the keyboard or the mouse delivered.
struct InputEvent {
  enum class Kind { kKey, kMouse };
  Kind kind = Kind::kKey;
  Key key;           // for kKey
  MouseClick mouse;  // for kMouse
};

// Common keys by their BIOS codes.
inline constexpr uint8_t kEnterCharacter = 0x0D;
inline constexpr uint8_t kEscapeCharacter = 0x1B;
inline constexpr uint8_t kBackspaceCharacter = 0x08;

// Shows the screen: the terminal, or memory in tests.
class DisplayAdapter {
 public:
  virtual ~DisplayAdapter() = default;
  // Makes the terminal show `screen` with the cursor at (column, row), screen positions.
  virtual void Show(const CellScreen& screen, int cursor_column, int cursor_row) = 0;
  virtual void Bell() = 0;
  // Hands the terminal back in normal mode (for a child program), and takes it again; after
  // Resume the next Show redraws every cell.
  virtual void Suspend() = 0;
  virtual void Resume() = 0;
  // Shows or hides the cursor; displays that cannot hide it ignore this.
  virtual void SetCursorVisible(bool) {}
  // What a display larger than the screen shows around it (the desktop's background).
  virtual void SetSurround(const Cell&) {}
};

// Delivers keys: the terminal's, or a script in tests.
class InputAdapter {
 public:
  virtual ~InputAdapter() = default;
  // Waits for the next key.
  virtual Key ReadKey() = 0;
  // True when a key is waiting; never blocks.
  virtual bool KeyWaiting() = 0;
  // Waits for the next key or mouse press. Adapters without a mouse deliver keys only; those
  // with one still give ReadKey and KeyWaiting keys only, dropping mouse presses.
  virtual InputEvent ReadEvent() { return InputEvent{InputEvent::Kind::kKey, ReadKey(), {}}; }
};

// The DOS text console, as the Crt unit of the old compiler offered it. Positions inside the
// text window are 1-based and window-relative.
class Console {
 public:
  // The adapters must outlive the console.
  Console(DisplayAdapter& display, InputAdapter& input);

  // The text window, in screen positions, inclusive; the cursor goes to its (1, 1). A window
  // that does not fit the screen is ignored, as is a position outside the window.
  void Window(int left, int top, int right, int bottom);
  void GotoXY(int column, int row);
  int WhereX() const;
  int WhereY() const;
  // Foreground 0..15, plus kBlink to blink.
  void TextColor(uint8_t colour);
  // Background 0..7.
  void TextBackground(uint8_t colour);
  // Fills the window with blanks in the current colours; the cursor to (1, 1).
  void ClrScr();
  // Writes CP437 text at the cursor: wraps at the window's right edge, scrolls the window up at
  // its bottom. A line feed ends the line (carriage return and line feed both, as WriteLn); a
  // carriage return goes to column 1; the bell character 7 rings instead of printing. As on DOS
  // the cursor wraps as soon as the last column is written, so a line of exactly the window's
  // width followed by a line end leaves an empty row.
  void Write(std::string_view cp437);
  void WriteLn(std::string_view cp437 = {});

  // One key without echo; an extended key gives 0 first and its scan code on the next call.
  // kUnknownKey is passed over.
  uint8_t ReadKey();
  // The next key that is a character: extended keys (cursor and function keys, Alt
  // combinations) are passed over whole, so that no scan code passes for a letter or digit.
  uint8_t ReadCharacter();
  bool KeyPressed();
  // True when Ctrl-C is among the keys typed so far (a raw terminal sends it as a key); the
  // others stay for the next reads.
  bool InterruptTyped();
  // From now on a Ctrl-C that a read comes to ends the program as SIGINT from outside would.
  void EndOnInterrupt() { end_on_interrupt_ = true; }
  // A line typed at the cursor in the current colour: Backspace removes the last character,
  // Esc the whole line, Enter ends it; at most `max_length` characters, further keys ignored
  // (kUnknownKey refused with a beep).
  std::string ReadLine(size_t max_length = 126);
  // The same, every typed character shown as `mask`; as in every password editor, a key that
  // cannot be part of the text (a cursor, function or control key) is refused with a beep.
  std::string ReadMaskedLine(size_t max_length = 126, char mask = '*');
  void Bell();

  // Shows what was drawn; reading a key, or asking whether one is waiting, does it too.
  void Flush();
  // Around a child program that uses the terminal itself.
  void Suspend();
  void Resume();

  const CellScreen& screen() const { return screen_; }

 private:
  int Width() const { return right_ - left_ + 1; }
  int Height() const { return bottom_ - top_ + 1; }
  // `mask` is the CP437 echo character, or -1 to echo what is typed.
  std::string ReadEditedLine(size_t max_length, int mask);
  // One character at the cursor; the cursor moves on, wrapping and scrolling.
  void Put(uint8_t character);
  // Moves the cursor back over the last character put and blanks its cell.
  void EraseBack();
  void NewLine();
  void ScrollWindowUp();
  void BlankRow(int row);  // a screen row, inside the window's columns
  // The next key typed, those read ahead first.
  Key NextKey();

  DisplayAdapter& display_;
  InputAdapter& input_;
  CellScreen screen_;
  int left_ = 1, top_ = 1, right_ = kScreenColumns, bottom_ = kScreenRows;  // the window
  int column_ = 1, row_ = 1;  // the cursor, window-relative
  uint8_t attribute_ = 0x07;
  int pending_scan_code_ = -1;   // the second half of an extended key
  std::deque<Key> typed_ahead_;  // read while looking for Ctrl-C, not yet taken
  bool end_on_interrupt_ = false;
};

}  // namespace kelvo
