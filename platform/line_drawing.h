#pragma once
// Terminals whose locale cannot show a glyph of code page 437 (LANG=C) still draw frames,
// shades and arrows with their VT100 line-drawing set, which ncurses offers as ACS_*.

namespace kelvo {

// The VT100 line-drawing letter for a glyph ('q' for a horizontal line, as ncurses' ACS_HLINE
// is acs_map['q']); double lines become single ones. 0 when the set has nothing like it.
char LineDrawingLetter(char32_t glyph);

}  // namespace kelvo
