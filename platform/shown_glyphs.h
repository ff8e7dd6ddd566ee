#pragma once
// How the characters of code page 437 go out to a terminal in the locale of the moment.

#include <array>

namespace kelvo {

// One CP437 character: `wide` when the locale can encode it, else `line_drawing`, an ncurses
// character (an ACS_ line or '?').
struct ShownGlyph {
  wchar_t wide = 0;
  unsigned line_drawing = 0;
};

// Every CP437 character by its code; ncurses' terminal must be set up (its ACS table).
std::array<ShownGlyph, 256> GlyphsForLocale();

}  // namespace kelvo
