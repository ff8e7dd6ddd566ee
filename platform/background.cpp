/*
 * Paints the desktop backdrop row by row with one repeated cell.
 */
#include "platform/app.h"

namespace kelvo {

namespace {
constexpr uint8_t kPattern = 0xB0;  // light shade
}  // namespace

void Background::Draw(DrawContext& context) {
  const Cell pattern = PatternCell();
  for (int y = 0; y < Height(); ++y)
    context.Fill(0, y, Width(), pattern.character, pattern.attribute);
}

// Colour 1 is the only entry GetPalette offers.
Cell Background::PatternCell() const { return Cell{kPattern, GetColor(1)}; }

}  // namespace kelvo
