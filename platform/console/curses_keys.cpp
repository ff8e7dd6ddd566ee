#include "platform/console/curses_keys.h"

#include <curses.h>

#include "platform/console/key_codes.h"
#include "platform/os/code_page.h"

namespace kelvo {

std::optional<Key> KeyFromCurses(int status, wint_t code) {
  if (status != OK) return std::nullopt;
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

std::optional<Key> AltKeyFromCurses(int status, wint_t code) {
  // Control keys (ESC itself, Enter, Tab, Ctrl+letters) are keys of their own after ESC.
  if (status != OK || code < 0x20 || code == 0x7F) return std::nullopt;
  const uint8_t scan_code = code <= 0x7F ? AltScanCode(static_cast<char>(code)) : 0;
  if (scan_code == 0) return kIgnoredAltKey;
  return Key{0, scan_code};
}

}  // namespace kelvo
