/*
 * Shows a scrolling list with one focused item. Keys and clicks go through SetFocused, which
 * limits the index and scrolls top_ just far enough to keep that item visible, and Draw paints
 * from top_ and focused_. Enter, or a click on the item already focused, calls on_choose.
 */
#include <algorithm>

#include "platform/dialogs.h"
#include "platform/key_codes.h"

namespace kelvo {
namespace {

constexpr std::string_view kCutMarker = "...";

// An item as it fits `width` columns: one too long ends in the marker, so that a cut name is
// not taken for a whole one.
std::string Fitted(std::string_view item, int width) {
  if (width <= 0) return {};
  const size_t room = static_cast<size_t>(width);
  if (item.size() <= room) return std::string(item);
  // With no room for text before the marker, the item is cut plainly. Otherwise "SETTINGS.TXT" in
  // 8 columns becomes "SETTI...".
  if (room <= kCutMarker.size()) return std::string(item.substr(0, room));
  return std::string(item.substr(0, room - kCutMarker.size())) + std::string(kCutMarker);
}

}  // namespace

ListBox::ListBox(const Rect& bounds, std::string_view palette) : View(bounds), palette_(palette) {
  options |= ofSelectable;
}

void ListBox::SetItems(std::vector<std::string> items) {
  items_ = std::move(items);
  focused_ = 0;
  top_ = 0;
}

void ListBox::SetFocused(int index) {
  // An empty list has no valid index, and clamp would get an upper bound below its lower one.
  if (items_.empty()) return;
  focused_ = std::clamp(index, 0, static_cast<int>(items_.size()) - 1);
  if (focused_ < top_) top_ = focused_;
  // With 5 rows and top_ 0, focusing item 7 sets top_ to 3, so the item takes the last row.
  if (focused_ >= top_ + Height()) top_ = focused_ - Height() + 1;
}

void ListBox::Draw(DrawContext& context) {
  for (int y = 0; y < Height(); ++y) {
    const int index = top_ + y;
    const bool focused = index == focused_ && IsFocused();
    const uint8_t colour = GetColor(focused ? 3 : 1);
    context.Fill(0, y, Width(), ' ', colour);
    if (index < static_cast<int>(items_.size())) {
      context.Text(1, y, Fitted(items_[index], Width() - 2), colour);
    }
  }
}

void ListBox::HandleEvent(Event& event) {
  if (ContainsMouse(event)) {
    const int index = top_ + MakeLocal(event.where).y;
    // The position is taken first, then the event is cleared, so a click below the last item is
    // used up too.
    event.Clear();
    if (index >= static_cast<int>(items_.size())) return;
    if (index == focused_ && on_choose) {
      on_choose(index);
    } else {
      SetFocused(index);
    }
    return;
  }
  if (event.what != Event::Kind::kKeyDown || !IsFocused()) return;
  const int last = static_cast<int>(items_.size()) - 1;
  switch (event.key_code) {
    case kbUp:
      SetFocused(focused_ - 1);
      break;
    case kbDown:
      SetFocused(focused_ + 1);
      break;
    case kbPgUp:
      SetFocused(focused_ - Height());
      break;
    case kbPgDn:
      SetFocused(focused_ + Height());
      break;
    case kbHome:
      SetFocused(0);
      break;
    case kbEnd:
      SetFocused(last);
      break;
    case kbEnter:
      // Returns with the event uncleared, leaving Enter to other views when there is nothing to
      // choose.
      if (last < 0 || !on_choose) return;
      on_choose(focused_);
      break;
    default:
      return;
  }
  event.Clear();
}

}  // namespace kelvo
