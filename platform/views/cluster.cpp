/*
 * Lays items out in columns, draws them, and turns clicks and keys into a selected item and a
 * press. Column gives an item's left edge to the drawing, the hit test and the cursor alike, so
 * the three agree. What a press or a move does to the value is left to the subclass, through Press
 * and MovedTo.
 */
#include <algorithm>

#include "platform/console/key_codes.h"
#include "platform/views/dialogs.h"

namespace kelvo {
namespace {

constexpr int kIconWidth = 5;  // " [X] " or " (•) " before each item's text
constexpr int kColumnGap = 6;

}  // namespace

Cluster::Cluster(const Rect& bounds, std::vector<std::string> items)
    : View(bounds), items_(std::move(items)) {
  options |= ofSelectable | ofPreProcess | ofPostProcess;
}

int Cluster::Column(int item) const {
  // Items fill columns as high as the view; each column is as wide as its longest text plus
  // the icon and a gap.
  const int rows = std::max(Height(), 1);
  // With 2 rows and texts of 3, 5 and 4 characters, items 0 and 1 start at column 0 and item 2 at
  // 5 + 6 = 11; the gap holds the icon's 5 cells and one blank.
  int column = 0, width = 0;
  for (int i = 0; i <= item && i < static_cast<int>(items_.size()); ++i) {
    if (i > 0 && i % rows == 0) {
      column += width + kColumnGap;
      width = 0;
    }
    width = std::max(width, static_cast<int>(WithoutMarks(items_[i]).size()));
  }
  return column;
}

int Cluster::ItemAt(Point local) const {
  const int rows = std::max(Height(), 1);
  // Searched from the last item back, so the rightmost column that starts at or before the click
  // wins; from the front, the row's first item would match them all.
  for (int i = static_cast<int>(items_.size()) - 1; i >= 0; --i) {
    if (i % rows == local.y && local.x >= Column(i)) return i;
  }
  return -1;
}

void Cluster::Draw(DrawContext& context) {
  const int rows = std::max(Height(), 1);
  for (int y = 0; y < Height(); ++y) context.Fill(0, y, Width(), ' ', GetColor(1));
  const std::string_view icon = Icon();
  for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
    const uint8_t colour = GetColor(i == selected && IsFocused() ? 2 : 1);
    const int x = Column(i), y = i % rows;
    context.Fill(x, y, kIconWidth + static_cast<int>(WithoutMarks(items_[i]).size()), ' ', colour);
    context.Text(x, y, icon, colour);
    context.Put(x + 2, y, MarkOf(i), colour);
    context.HotText(x + kIconWidth, y, items_[i], colour, GetColor(3));
  }
}

std::optional<Point> Cluster::CursorPosition() const {
  return Point{Column(selected) + 2, selected % std::max(Height(), 1)};
}

void Cluster::HandleEvent(Event& event) {
  if (ContainsMouse(event)) {
    const int item = ItemAt(MakeLocal(event.where));
    // A click inside the view is used up even when it hits no item.
    event.Clear();
    if (item < 0) return;
    selected = item;
    Press(item);
    return;
  }
  if (event.what != Event::Kind::kKeyDown) return;
  // Hot keys come before the focus check below, so they work while another control has the focus.
  for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
    if (IsHotKey(event, HotKeyOf(items_[i]), *this)) {
      event.Clear();
      Focus();
      selected = i;
      Press(i);
      return;
    }
  }
  if (!IsFocused() || owner()->phase() != Group::Phase::kFocused) return;
  const int count = static_cast<int>(items_.size());
  switch (event.key_code) {
    case kbUp:
    case kbLeft:
      // Adding count first keeps the remainder from going negative: with 4 items, 0 moves to 3.
      selected = (selected + count - 1) % count;
      MovedTo(selected);
      break;
    case kbDown:
    case kbRight:
      selected = (selected + 1) % count;
      MovedTo(selected);
      break;
    case kbSpace:
      Press(selected);
      break;
    default:
      return;
  }
  event.Clear();
}

}  // namespace kelvo
