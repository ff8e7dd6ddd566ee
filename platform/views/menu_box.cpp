/*
 * Draws a pulled-down menu and tells which item lies at a point. The size is fixed at construction
 * from the items' texts, and item i always sits in row i + 1, a rule that Draw and ItemAt share.
 * MenuBar moves `highlighted` and turns clicks into commands with ItemAt.
 */
#include <algorithm>

#include "platform/views/menus.h"

namespace kelvo {
namespace {

constexpr int kMinimumWidth = 10;

// The 6 covers the borders and the space around the name; a key text adds its length and 2 more.
// Name 5 and key text 2 give 15: the name fills columns 2 to 6, the key text 11 and 12.
int BoxWidth(const SubMenu& menu) {
  int width = kMinimumWidth;
  for (const MenuItem& item : menu.items) {
    int needed = static_cast<int>(WithoutMarks(item.name).size()) + 6;
    if (!item.key_text.empty()) needed += static_cast<int>(item.key_text.size()) + 2;
    width = std::max(width, needed);
  }
  return width;
}

}  // namespace

// Row 1 is just below the menu bar, and two rows are added for the borders.
MenuBox::MenuBox(int x, const SubMenu& menu)
    : View(Rect(x, 1, x + BoxWidth(menu), 1 + static_cast<int>(menu.items.size()) + 2)),
      menu_(menu) {
  options |= ofShadow;
}

void MenuBox::Draw(DrawContext& context) {
  const uint8_t normal = GetColor(1);
  const int w = Width();
  context.Put(0, 0, 0xDA, normal);
  context.Fill(1, 0, w - 2, 0xC4, normal);
  context.Put(w - 1, 0, 0xBF, normal);
  for (size_t i = 0; i < menu_.items.size(); ++i) {
    const MenuItem& item = menu_.items[i];
    const int y = static_cast<int>(i) + 1;
    if (item.IsSeparator()) {
      context.Put(0, y, 0xC3, normal);
      context.Fill(1, y, w - 2, 0xC4, normal);
      context.Put(w - 1, y, 0xB4, normal);
      continue;
    }
    const bool selected = static_cast<int>(i) == highlighted;
    const uint8_t colour = GetColor(selected ? 4 : 1);
    context.Put(0, y, 0xB3, normal);
    context.Fill(1, y, w - 2, ' ', colour);
    context.HotText(2, y, item.name, colour, GetColor(selected ? 6 : 3));
    context.Text(w - 2 - static_cast<int>(item.key_text.size()), y, item.key_text, colour);
    context.Put(w - 1, y, 0xB3, normal);
  }
  const int bottom = Height() - 1;
  context.Put(0, bottom, 0xC0, normal);
  context.Fill(1, bottom, w - 2, 0xC4, normal);
  context.Put(w - 1, bottom, 0xD9, normal);
}

// Takes a point in the box's own coordinates; borders and separators give -1. The index is checked
// against the range before the item is looked at.
int MenuBox::ItemAt(Point local) const {
  const int index = local.y - 1;
  if (local.x < 1 || local.x >= Width() - 1 || index < 0 ||
      index >= static_cast<int>(menu_.items.size()) || menu_.items[index].IsSeparator()) {
    return -1;
  }
  return index;
}

}  // namespace kelvo
