#pragma once
// The keys terminals send as escape sequences, each form as some terminal sends it, and the
// BIOS key each must give: for the decoder's table and for the keys typed on a pseudo terminal.

#include <cstdio>
#include <optional>
#include <string>

#include "platform/console/console.h"

namespace kelvo {

// "00 48" for Up, so a failing case prints readably.
inline std::string Describe(std::optional<Key> key) {
  if (!key) return "none";
  char text[16];
  snprintf(text, sizeof text, "%02X %02X%s", key->character, key->scan_code,
           key->glyph ? " glyph" : "");
  return text;
}

struct KnownSequence {
  const char* bytes;
  Key key;
};

constexpr Key Bios(uint8_t scan_code) { return Key{0, scan_code}; }

inline constexpr KnownSequence kKnownSequences[] = {
    // Cursor keys, Home and End: xterm in normal and in application mode.
    {"\x1B[A", Bios(0x48)},
    {"\x1B[B", Bios(0x50)},
    {"\x1B[C", Bios(0x4D)},
    {"\x1B[D", Bios(0x4B)},
    {"\x1B[H", Bios(0x47)},
    {"\x1B[F", Bios(0x4F)},
    {"\x1BOA", Bios(0x48)},
    {"\x1BOD", Bios(0x4B)},
    {"\x1BOH", Bios(0x47)},
    {"\x1BOF", Bios(0x4F)},
    // The editing keypad as VT220, PuTTY, the Linux console and tmux send it, and rxvt's Home
    // and End.
    {"\x1B[1~", Bios(0x47)},
    {"\x1B[2~", Bios(0x52)},
    {"\x1B[3~", Bios(0x53)},
    {"\x1B[4~", Bios(0x4F)},
    {"\x1B[5~", Bios(0x49)},
    {"\x1B[6~", Bios(0x51)},
    {"\x1B[7~", Bios(0x47)},
    {"\x1B[8~", Bios(0x4F)},
    // xterm's modifiers: 2 Shift, 3 Alt, 5 Ctrl, 7 Ctrl and Alt, 9 Meta.
    {"\x1B[1;5C", Bios(0x74)},  // Ctrl+Right
    {"\x1B[1;5D", Bios(0x73)},
    {"\x1B[1;5A", Bios(0x8D)},
    {"\x1B[1;5B", Bios(0x91)},
    {"\x1B[1;3A", Bios(0x98)},  // Alt+Up
    {"\x1B[1;7C", Bios(0x9D)},  // Ctrl+Alt+Right: Alt's
    {"\x1B[1;9D", Bios(0x9B)},  // Meta+Left: Alt's
    {"\x1B[1;2B", Bios(0x50)},  // Shift+Down: Down
    {"\x1B[1;5H", Bios(0x77)},
    {"\x1B[1;5F", Bios(0x75)},
    {"\x1B[1;3H", Bios(0x97)},
    {"\x1B[5;5~", Bios(0x84)},  // Ctrl+PgUp
    {"\x1B[6;5~", Bios(0x76)},
    {"\x1B[6;3~", Bios(0xA1)},
    {"\x1B[2;5~", Bios(0x92)},
    {"\x1B[3;5~", Bios(0x93)},
    {"\x1B[2;3~", Bios(0xA2)},
    {"\x1B[3;2~", Bios(0x53)},
    {"\x1B[5C", Bios(0x74)},  // older xterms: the modifier alone
    {"\x1BO5C", Bios(0x74)},
    {"\x1BO3B", Bios(0xA0)},
    // rxvt: '$' Shift, '^' Ctrl, '@' both; Shift and Ctrl with the cursor keys as lower case.
    {"\x1B[7$", Bios(0x47)},
    {"\x1B[7^", Bios(0x77)},
    {"\x1B[8^", Bios(0x75)},
    {"\x1B[5^", Bios(0x84)},
    {"\x1B[3@", Bios(0x93)},
    {"\x1B[a", Bios(0x48)},
    {"\x1B[c", Bios(0x4D)},
    {"\x1BOd", Bios(0x73)},
    {"\x1BOa", Bios(0x8D)},
    // F1 to F12: xterm and VT220 (PF1 to PF4), rxvt and PuTTY (11 to 14), the Linux console
    // (ESC [ [ A to E).
    {"\x1BOP", Bios(0x3B)},
    {"\x1BOQ", Bios(0x3C)},
    {"\x1BOR", Bios(0x3D)},
    {"\x1BOS", Bios(0x3E)},
    {"\x1B[11~", Bios(0x3B)},
    {"\x1B[12~", Bios(0x3C)},
    {"\x1B[13~", Bios(0x3D)},
    {"\x1B[14~", Bios(0x3E)},
    {"\x1B[[A", Bios(0x3B)},
    {"\x1B[[B", Bios(0x3C)},
    {"\x1B[[C", Bios(0x3D)},
    {"\x1B[[D", Bios(0x3E)},
    {"\x1B[[E", Bios(0x3F)},
    {"\x1B[15~", Bios(0x3F)},
    {"\x1B[17~", Bios(0x40)},
    {"\x1B[18~", Bios(0x41)},
    {"\x1B[19~", Bios(0x42)},
    {"\x1B[20~", Bios(0x43)},
    {"\x1B[21~", Bios(0x44)},
    {"\x1B[23~", Bios(0x85)},
    {"\x1B[24~", Bios(0x86)},
    // With modifiers: xterm's parameters, older xterms' SS3 digit, rxvt's suffixes.
    {"\x1B[1;2P", Bios(0x54)},  // Shift+F1
    {"\x1B[1;5Q", Bios(0x5F)},  // Ctrl+F2
    {"\x1B[1;3S", Bios(0x6B)},  // Alt+F4
    {"\x1B[15;2~", Bios(0x58)},
    {"\x1B[21;2~", Bios(0x5D)},
    {"\x1B[21;5~", Bios(0x67)},
    {"\x1B[21;3~", Bios(0x71)},
    {"\x1B[23;2~", Bios(0x87)},
    {"\x1B[24;5~", Bios(0x8A)},
    {"\x1B[23;3~", Bios(0x8B)},
    {"\x1BO2P", Bios(0x54)},
    {"\x1B[11^", Bios(0x5E)},
    {"\x1B[23$", Bios(0x87)},
    {"\x1B[24^", Bios(0x8A)},
    // Shift+Tab, and the numeric keypad in application mode.
    {"\x1B[Z", Bios(0x0F)},
    {"\x1BOp", Key{'0', 0}},
    {"\x1BOy", Key{'9', 0}},
    {"\x1BOk", Key{'+', 0}},
    {"\x1BOm", Key{'-', 0}},
    {"\x1BOj", Key{'*', 0}},
    {"\x1BOo", Key{'/', 0}},
    {"\x1BOn", Key{'.', 0}},
    {"\x1BOl", Key{',', 0}},
    {"\x1BOX", Key{'=', 0}},
    {"\x1BOM", Key{kEnterCharacter, 0}},
};

// Whole sequences that stand for no key of the BIOS: to be read whole, and never typed.
inline constexpr const char* kUnknownSequences[] = {
    "\x1B[99~",     // no such key
    "\x1B[25~",     // F13, Shift+F3 on rxvt and Shift+F1 on the Linux console
    "\x1B[1;5X",    // a letter no key ends
    "\x1B[E",       // the keypad's 5 without Num Lock
    "\x1B[?1;2c",   // a terminal's answer, with a private parameter
    "\x1B[200~",    // the start of a bracketed paste
    "\x1B[1;2;3A",  // too many parameters
    "\x1B[2 q",     // with an intermediate byte
    "\x1B[[F",      // the Linux console's F keys stop at E
    "\x1BOz",
};

}  // namespace kelvo
