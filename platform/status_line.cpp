/*
 * Lays the items out from the left and turns a key or a click on one into its command. Draw and
 * ItemAt each work out the columns from the text without its marks, so a change to the spacing
 * must be made in both. The command replaces the event in place, so whoever passed the event in
 * carries on with the command.
 */
#include "platform/app.h"
#include "platform/menus.h"

namespace kelvo {

StatusLine::StatusLine(const Rect& bounds, std::vector<StatusItem> items)
    : View(bounds), items_(std::move(items)) {}

void StatusLine::Draw(DrawContext& context) {
  context.Fill(0, 0, Width(), ' ', GetColor(1));
  int x = 0;
  for (const StatusItem& item : items_) {
    const int width = static_cast<int>(WithoutMarks(item.text).size());
    context.Put(x, 0, ' ', GetColor(1));
    context.HotText(x + 1, 0, item.text, GetColor(1), GetColor(3));
    context.Put(x + width + 1, 0, ' ', GetColor(1));
    x += width + 2;
  }
}

int StatusLine::ItemAt(Point where) const {
  const Point local = MakeLocal(where);
  if (!Rect(0, 0, Width(), Height()).Contains(local)) return -1;
  int x = 0;
  for (size_t i = 0; i < items_.size(); ++i) {
    // One blank on each side: texts of 7 and 4 visible characters take columns 0 to 8 and 9 to 14.
    const int width = static_cast<int>(WithoutMarks(items_[i].text).size()) + 2;
    if (local.x >= x && local.x < x + width) return static_cast<int>(i);
    x += width;
  }
  return -1;
}

void StatusLine::HandleEvent(Event& event) {
  uint16_t command = 0;
  if (event.what == Event::Kind::kKeyDown) {
    for (const StatusItem& item : items_) {
      // The loop runs on after a match, so of two items with the same key the later one wins.
      if (item.key_code == event.key_code) command = item.command;
    }
  } else if (event.what == Event::Kind::kMouseDown && event.buttons == kLeftButton) {
    pressed_ = ItemAt(event.where);
    if (pressed_ >= 0) event.Clear();
    return;
  } else if (event.what == Event::Kind::kMouseUp && (event.buttons & kLeftButton) != 0) {
    const int released = ItemAt(event.where);
    // A click counts only if pressed and released on the same item; the test for 0 or more keeps
    // two misses, both -1, from matching.
    if (released >= 0 && released == pressed_) command = items_[released].command;
    pressed_ = -1;
  }
  if (command == 0) return;
  event = Event::Command(command);
}

}  // namespace kelvo
