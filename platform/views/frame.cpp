/*
 * Draws a window's border, title and close icon, and turns a click on that icon into a cmClose
 * command. Both methods read their state from the owner, which they expect to be a Window; under
 * another kind of owner a plain single-line frame appears and clicks are ignored. The window is
 * not closed here: the command is queued with the program and arrives later as an event of its
 * own.
 */
#include <algorithm>

#include "platform/views/app.h"
#include "platform/views/views.h"

namespace kelvo {
namespace {

struct FrameCharacters {
  uint8_t top_left, top_right, bottom_left, bottom_right, horizontal, vertical;
};
constexpr FrameCharacters kDoubleLines{0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};
constexpr FrameCharacters kSingleLines{0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};
constexpr uint8_t kCloseIcon[] = {'[', 0xFE, ']'};
constexpr int kCloseIconColumn = 2;

}  // namespace

// In the order Draw asks for them: 1 and 2 are border and title without focus, 3 and 4 the same
// with focus, 5 the close icon.
std::string_view Frame::GetPalette() const { return "\x01\x01\x02\x02\x03"; }

void Frame::Draw(DrawContext& context) {
  const auto* window = dynamic_cast<const Window*>(owner());
  const bool active = window != nullptr && window->IsFocused();
  const FrameCharacters& lines = active ? kDoubleLines : kSingleLines;
  const uint8_t frame = GetColor(active ? 3 : 1);
  const uint8_t title = GetColor(active ? 4 : 2);
  const int w = Width(), h = Height();
  context.Put(0, 0, lines.top_left, frame);
  context.Fill(1, 0, w - 2, lines.horizontal, frame);
  context.Put(w - 1, 0, lines.top_right, frame);
  // The frame fills the window's inside too; the controls draw over it.
  for (int y = 1; y < h - 1; ++y) {
    context.Put(0, y, lines.vertical, frame);
    context.Fill(1, y, w - 2, ' ', frame);
    context.Put(w - 1, y, lines.vertical, frame);
  }
  context.Put(0, h - 1, lines.bottom_left, frame);
  context.Fill(1, h - 1, w - 2, lines.horizontal, frame);
  context.Put(w - 1, h - 1, lines.bottom_right, frame);
  if (window == nullptr) return;
  // The title centred, a blank either side; room is left for the icons.
  const std::string_view text = window->title();
  // With w = 30 a title of 40 characters is cut to 20 and starts at column 5, its blanks at
  // columns 4 and 25.
  const int length = std::min<int>(static_cast<int>(text.size()), std::max(0, w - 10));
  if (length > 0) {
    const int x = (w - length) / 2;
    context.Put(x - 1, 0, ' ', title);
    context.Text(x, 0, text.substr(0, length), title);
    context.Put(x + length, 0, ' ', title);
  }
  // Must come after the title: the left blank of a title cut to fit falls on column 4, where the
  // icon's closing bracket belongs.
  if (active && window->closable) {
    for (int i = 0; i < 3; ++i) context.Put(kCloseIconColumn + i, 0, kCloseIcon[i], GetColor(5));
  }
}

void Frame::HandleEvent(Event& event) {
  const auto* window = dynamic_cast<const Window*>(owner());
  if (event.what != Event::Kind::kMouseDown || window == nullptr || !window->closable) return;
  const Point at = MakeLocal(event.where);
  if (at.y == 0 && at.x >= kCloseIconColumn && at.x < kCloseIconColumn + 3) {
    event.Clear();
    Program::application->PutEvent(Event::Command(cmClose));
  }
}

}  // namespace kelvo
