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

void StatusLine::HandleEvent(Event& event) {
  uint16_t command = 0;
  if (event.what == Event::Kind::kKeyDown) {
    for (const StatusItem& item : items_) {
      if (item.key_code == event.key_code) command = item.command;
    }
  } else if (ContainsMouse(event)) {
    int x = 0;
    const int column = MakeLocal(event.where).x;
    for (const StatusItem& item : items_) {
      const int width = static_cast<int>(WithoutMarks(item.text).size()) + 2;
      if (column >= x && column < x + width) command = item.command;
      x += width;
    }
  }
  if (command == 0) return;
  event = Event::Command(command);
}

}  // namespace kelvo
