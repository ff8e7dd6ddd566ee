/*
 * Searches the families in table order for the glyph and returns the letter of the one holding it,
 * so several glyphs share a letter: both ─ and ═ give 'q'. Plain letters are in no family and give
 * 0.
 */
#include "platform/line_drawing.h"

#include <string_view>

namespace kelvo {
namespace {

struct Family {
  char letter;
  std::u32string_view glyphs;
};

constexpr Family kFamilies[] = {
    {'q', U"─═"},   {'x', U"│║"},   {'l', U"┌╔╓╒"},   {'k', U"┐╗╖╕"}, {'m', U"└╚╙╘"},
    {'j', U"┘╝╜╛"}, {'t', U"├╠╞╟"}, {'u', U"┤╣╡╢"},   {'w', U"┬╦╤╥"}, {'v', U"┴╩╧╨"},
    {'n', U"┼╬╪╫"}, {'a', U"░▒▓"},  {'0', U"█▄▀▌▐■"}, {'-', U"▲↑"},   {'.', U"▼↓"},
    {'+', U"►→"},   {',', U"◄←"},   {'~', U"·∙•"},    {'f', U"°"},    {'g', U"±"},
    {'y', U"≤"},    {'z', U"≥"},    {'{', U"π"},      {'}', U"£"},
};

}  // namespace

char LineDrawingLetter(char32_t glyph) {
  for (const Family& family : kFamilies) {
    if (family.glyphs.find(glyph) != std::u32string_view::npos) return family.letter;
  }
  return 0;
}

}  // namespace kelvo
