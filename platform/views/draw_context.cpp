/*
 * Turns view-relative drawing into cells of the screen. The methods that write all end in Put or
 * SetAttribute, which add the origin and drop what falls outside the clip, so callers may draw
 * past their edges. Inner narrows the clip for each nested view, which keeps a subview inside its
 * ancestors' visible parts.
 */
#include <algorithm>

#include "platform/views/views.h"

namespace kelvo {

Rect Rect::Intersection(const Rect& other) const {
  Rect result(std::max(a.x, other.a.x), std::max(a.y, other.a.y), std::min(b.x, other.b.x),
              std::min(b.y, other.b.y));
  // Rectangles that do not overlap give the zero rectangle, never one with a negative width.
  if (result.Empty()) return Rect();
  return result;
}

DrawContext::DrawContext(CellScreen& screen, Point origin, const Rect& clip)
    : screen_(screen),
      origin_(origin),
      clip_(clip.Intersection(Rect(0, 0, kScreenColumns, kScreenRows))) {}

void DrawContext::Put(int x, int y, uint8_t character, uint8_t attribute) {
  const Point at{origin_.x + x, origin_.y + y};
  // The cell screen counts from 1, view positions from 0.
  if (clip_.Contains(at)) screen_.At(at.x + 1, at.y + 1) = Cell{character, attribute};
}

void DrawContext::Fill(int x, int y, int count, uint8_t character, uint8_t attribute) {
  for (int i = 0; i < count; ++i) Put(x + i, y, character, attribute);
}

void DrawContext::Text(int x, int y, std::string_view cp437, uint8_t attribute) {
  for (char c : cp437) Put(x++, y, static_cast<uint8_t>(c), attribute);
}

int DrawContext::HotText(int x, int y, std::string_view cp437, uint8_t normal, uint8_t hot) {
  bool marked = false;
  int width = 0;
  for (char c : cp437) {
    if (c == '~') {
      marked = !marked;
      continue;
    }
    Put(x + width++, y, static_cast<uint8_t>(c), marked ? hot : normal);
  }
  return width;
}

void DrawContext::SetAttribute(int x, int y, uint8_t attribute) {
  const Point at{origin_.x + x, origin_.y + y};
  if (clip_.Contains(at)) screen_.At(at.x + 1, at.y + 1).attribute = attribute;
}

DrawContext DrawContext::Inner(const Rect& bounds) const {
  const Rect on_screen = bounds.Moved(origin_.x, origin_.y);
  // The origin comes from the unclipped bounds, so a view that begins at screen column -3 shows
  // its own column 3 at the left edge.
  return DrawContext(screen_, on_screen.a, on_screen.Intersection(clip_));
}

std::string WithoutMarks(std::string_view text) {
  std::string plain;
  for (char c : text) {
    if (c != '~') plain += c;
  }
  return plain;
}

char HotKeyOf(std::string_view text) {
  const size_t mark = text.find('~');
  // "~O~K" gives 'O'; a text with no mark, or with its first mark at the very end, gives 0.
  if (mark == std::string_view::npos || mark + 1 >= text.size()) return 0;
  return UpperAscii(text[mark + 1]);
}

}  // namespace kelvo
