/*
 * Shows a window of Height() lines starting at top_, which keys move and Draw reads. HandleEvent
 * keeps top_ between 0 and LastTop(), the position where the last line sits on the bottom row; a
 * LastTop() of 0 means the text fits and no bar is drawn.
 */
#include <algorithm>

#include "platform/help.h"
#include "platform/key_codes.h"

namespace kelvo {
namespace {

constexpr uint8_t kUpArrow = 0x1E, kDownArrow = 0x1F, kTrack = 0xB1, kMark = 0xFE;

}  // namespace

HelpViewer::HelpViewer(const Rect& bounds, std::vector<std::string> lines)
    : View(bounds), lines_(std::move(lines)) {
  options |= ofSelectable;
}

void HelpViewer::Draw(DrawContext& context) {
  for (int y = 0; y < Height(); ++y) {
    context.Fill(0, y, Width(), ' ', GetColor(1));
    const int index = top_ + y;
    if (index < static_cast<int>(lines_.size())) {
      // Without max, a width below 2 would turn into a huge unsigned length.
      context.Text(1, y, std::string_view(lines_[index]).substr(0, std::max(Width() - 2, 0)), GetColor(1));
    }
  }
  if (LastTop() > 0) DrawScrollBar(context);
}

int HelpViewer::LastTop() const { return std::max(0, static_cast<int>(lines_.size()) - Height()); }

void HelpViewer::DrawScrollBar(DrawContext& context) {
  const int x = Width() - 1, last = Height() - 1;
  if (last < 2) return;  // no room between the arrows
  for (int y = 1; y < last; ++y) context.Put(x, y, kTrack, GetColor(4));
  context.Put(x, 0, kUpArrow, GetColor(5));
  context.Put(x, last, kDownArrow, GetColor(5));
  // With 10 rows and 30 lines, LastTop() is 20: top_ 0 puts the mark on row 1, 10 on row 4 and 20
  // on row 8, just above the arrow. Draw calls this only when LastTop() is above 0, so the
  // division holds.
  context.Put(x, 1 + top_ * (last - 2) / LastTop(), kMark, GetColor(5));
}

void HelpViewer::HandleEvent(Event& event) {
  if (event.what != Event::Kind::kKeyDown) return;
  const int last_top = LastTop();
  int top = top_;
  switch (event.key_code) {
    case kbUp:
      --top;
      break;
    case kbDown:
      ++top;
      break;
    case kbPgUp:
      top -= Height();
      break;
    case kbPgDn:
      top += Height();
      break;
    case kbHome:
      top = 0;
      break;
    case kbEnd:
      top = last_top;
      break;
    default:
      return;
  }
  top_ = std::clamp(top, 0, last_top);
  event.Clear();
}

}  // namespace kelvo
