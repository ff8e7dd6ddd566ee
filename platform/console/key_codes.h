#pragma once
// Turbo Vision key codes: the BIOS scan code in the high byte, the character in the low byte.
// Views compare these; KeyCodeOf turns the console's keys into them.

#include <cstdint>

#include "platform/console/console.h"

namespace kelvo {

// BIOS scan code of Alt+letter (and of Ctrl+letter), 0 for anything but A..Z and a..z.
constexpr uint8_t AltLetterScanCode(char letter) {
  constexpr uint8_t kScanCodes[26] = {
      0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,  // A..M
      0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,  // N..Z
  };
  if (letter >= 'a' && letter <= 'z') return kScanCodes[letter - 'a'];
  if (letter >= 'A' && letter <= 'Z') return kScanCodes[letter - 'A'];
  return 0;
}

// BIOS scan code of Alt+digit: the digit row's own Alt codes, 0x78 for 1 up to 0x81 for 0; 0 for
// anything but 0..9.
constexpr uint8_t AltDigitScanCode(char digit) {
  if (digit >= '1' && digit <= '9') return static_cast<uint8_t>(0x78 + digit - '1');
  if (digit == '0') return 0x81;
  return 0;
}

// BIOS scan code of Alt and a letter or digit, 0 for any other character (no Alt code).
constexpr uint8_t AltScanCode(char letter_or_digit) {
  const uint8_t digit = AltDigitScanCode(letter_or_digit);
  return digit != 0 ? digit : AltLetterScanCode(letter_or_digit);
}

// The key code of Alt+letter (kbAltX for 'x') or Alt+digit, 0 when there is none. The programs'
// hot keys, "0" among them, use this.
constexpr uint16_t AltCode(char letter) { return static_cast<uint16_t>(AltScanCode(letter) << 8); }

inline constexpr uint16_t kbNoKey = 0x0000;
inline constexpr uint16_t kbEnter = 0x1C0D;
inline constexpr uint16_t kbEsc = 0x011B;
inline constexpr uint16_t kbTab = 0x0F09;
inline constexpr uint16_t kbShiftTab = 0x0F00;
inline constexpr uint16_t kbBack = 0x0E08;
inline constexpr uint16_t kbSpace = 0x3920;
inline constexpr uint16_t kbUp = 0x4800;
inline constexpr uint16_t kbDown = 0x5000;
inline constexpr uint16_t kbLeft = 0x4B00;
inline constexpr uint16_t kbRight = 0x4D00;
inline constexpr uint16_t kbHome = 0x4700;
inline constexpr uint16_t kbEnd = 0x4F00;
inline constexpr uint16_t kbPgUp = 0x4900;
inline constexpr uint16_t kbPgDn = 0x5100;
inline constexpr uint16_t kbIns = 0x5200;
inline constexpr uint16_t kbDel = 0x5300;
inline constexpr uint16_t kbF1 = 0x3B00;
inline constexpr uint16_t kbF10 = 0x4400;
inline constexpr uint16_t kbUnknown = static_cast<uint16_t>(kUnknownKey.scan_code << 8);
inline constexpr uint16_t kbCtrlN = 0x310E;
inline constexpr uint16_t kbCtrlO = 0x180F;
inline constexpr uint16_t kbCtrlS = 0x1F13;
inline constexpr uint16_t kbAltA = AltCode('A');
inline constexpr uint16_t kbAltE = AltCode('E');
inline constexpr uint16_t kbAltP = AltCode('P');
inline constexpr uint16_t kbAltV = AltCode('V');
inline constexpr uint16_t kbAltX = AltCode('X');

// The key code of a console key. The console gives Ctrl+letter and the named keys as bare
// characters; their scan codes are added here, as the BIOS reports them.
inline uint16_t KeyCodeOf(Key key) {
  if (key.IsExtended()) return static_cast<uint16_t>(key.scan_code << 8);
  if (key.glyph) return key.character;  // § is no Ctrl+U
  switch (key.character) {
    case kEnterCharacter:
      return kbEnter;
    case kEscapeCharacter:
      return kbEsc;
    case '\t':
      return kbTab;
    case kBackspaceCharacter:
      return kbBack;
    case ' ':
      return kbSpace;
  }
  if (key.character >= 1 && key.character <= 26) {
    return static_cast<uint16_t>(AltLetterScanCode(static_cast<char>('A' + key.character - 1)) << 8 |
                                 key.character);
  }
  if (key.scan_code != 0) return static_cast<uint16_t>(key.scan_code << 8 | key.character);
  return key.character;
}

}  // namespace kelvo
