#include "platform/shown_glyphs.h"

#include <curses.h>

#include <climits>
#include <cstdint>
#include <cwchar>

#include "platform/code_page.h"
#include "platform/line_drawing.h"

namespace kelvo {

// How each CP437 byte goes out in this locale: as its Unicode glyph where the locale can encode
// it, else through the terminal's line drawing, else as '?'; never as bytes the terminal would
// take for other characters.
std::array<ShownGlyph, 256> GlyphsForLocale() {
  std::array<ShownGlyph, 256> glyphs{};
  for (int byte = 0; byte < 256; ++byte) {
    const char32_t glyph = Cp437ToUnicode(static_cast<uint8_t>(byte));
    const wchar_t wide = glyph == 0 ? L' ' : static_cast<wchar_t>(glyph);
    char encoded[MB_LEN_MAX];
    std::mbstate_t state{};
    if (wcrtomb(encoded, wide, &state) != static_cast<size_t>(-1)) {
      glyphs[byte].wide = wide;
    } else if (const char letter = LineDrawingLetter(glyph); letter != 0) {
      glyphs[byte].line_drawing = NCURSES_ACS(letter);
    } else {
      glyphs[byte].line_drawing = '?';
    }
  }
  return glyphs;
}

}  // namespace kelvo
