#include "platform/curses_keys.h"

#include <curses.h>

#include <iterator>
#include <vector>

#include "platform/code_page.h"
#include "platform/key_codes.h"

namespace kelvo {
namespace {

constexpr Key Extended(uint8_t scan_code) { return Key{0, scan_code}; }

constexpr uint8_t kF1ScanCode = 0x3B;

// The keys of the numeric keypad by the letter after ESC O (DEC's application keypad).
struct KeypadKey {
  char final;
  uint8_t character;
};
constexpr KeypadKey kApplicationKeypad[] = {
    {'p', '0'}, {'q', '1'}, {'r', '2'}, {'s', '3'}, {'t', '4'}, {'u', '5'},
    {'v', '6'}, {'w', '7'}, {'x', '8'}, {'y', '9'}, {'k', '+'}, {'m', '-'},
    {'j', '*'}, {'o', '/'}, {'n', '.'}, {'l', ','}, {'X', '='}, {'M', kEnterCharacter},
};
constexpr int kKeypadCount = static_cast<int>(std::size(kApplicationKeypad));
// Far above KEY_MAX and the codes ncurses hands out to a terminal's extended keys.
constexpr int kKeypadKeyCodeBase = 0x7000;

std::optional<Key> FromKeyCode(wint_t code) {
  const int keypad = static_cast<int>(code) - kKeypadKeyCodeBase;
  if (keypad >= 0 && keypad < kKeypadCount) return Key{kApplicationKeypad[keypad].character, 0};
  switch (code) {
    case KEY_ENTER:
      return Key{kEnterCharacter, 0};
    case KEY_BACKSPACE:
      return Key{kBackspaceCharacter, 0};
    case KEY_BTAB:  // Shift+Tab, which dialogs use to step back
      return Extended(0x0F);
    case KEY_UP:
      return Extended(0x48);
    case KEY_DOWN:
      return Extended(0x50);
    case KEY_LEFT:
      return Extended(0x4B);
    case KEY_RIGHT:
      return Extended(0x4D);
    case KEY_HOME:
      return Extended(0x47);
    case KEY_END:
      return Extended(0x4F);
    case KEY_PPAGE:
      return Extended(0x49);
    case KEY_NPAGE:
      return Extended(0x51);
    case KEY_IC:
      return Extended(0x52);
    case KEY_DC:
      return Extended(0x53);
  }
  if (code >= static_cast<wint_t>(KEY_F(1)) && code <= static_cast<wint_t>(KEY_F(10))) {
    return Extended(static_cast<uint8_t>(kF1ScanCode + (code - KEY_F(1))));
  }
  return std::nullopt;
}

std::optional<Key> FromCharacter(wint_t code) {
  switch (code) {
    case 0x00:  // Ctrl+Space: no BIOS character
      return std::nullopt;
    case '\n':
    case '\r':
      return Key{kEnterCharacter, 0};
    case 0x7F:  // what most terminals send for Backspace
      return Key{kBackspaceCharacter, 0};
  }
  if (code < 0x20) return Key{static_cast<uint8_t>(code), 0};
  const std::optional<uint8_t> byte = UnicodeToCp437(static_cast<char32_t>(code));
  if (!byte) return std::nullopt;
  return Key{*byte, 0, *byte < 0x20};
}

}  // namespace

std::optional<Key> KeyFromCurses(int status, wint_t code) {
  if (status == KEY_CODE_YES) return FromKeyCode(code);
  if (status == OK) return FromCharacter(code);
  return std::nullopt;
}

std::optional<Key> AltKeyFromCurses(int status, wint_t code) {
  // Control keys (ESC itself, Enter, Tab, Ctrl+letters) are keys of their own after ESC.
  if (status != OK || code < 0x20 || code == 0x7F) return std::nullopt;
  const uint8_t scan_code = code <= 0x7F ? AltScanCode(static_cast<char>(code)) : 0;
  if (scan_code == 0) return kIgnoredAltKey;
  return Extended(scan_code);
}

std::span<const KeypadSequence> ApplicationKeypadSequences() {
  static const std::vector<KeypadSequence> sequences = [] {
    std::vector<KeypadSequence> all;
    for (int i = 0; i < kKeypadCount; ++i) {
      all.push_back({std::string("\x1BO") + kApplicationKeypad[i].final, kKeypadKeyCodeBase + i});
    }
    return all;
  }();
  return sequences;
}

}  // namespace kelvo
