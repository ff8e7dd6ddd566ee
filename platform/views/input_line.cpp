/*
 * Edits one line of single-byte text in a field that may be narrower than the text. cursor_ runs
 * from 0 to the text's length, first_ is the leftmost character shown, and selected_ covers the
 * whole text or nothing. SetText, focus changes and editing keys alter these and then call Scroll,
 * which brings the cursor back into the field. When the focus goes, the text is passed to
 * on_leave.
 */
#include <algorithm>

#include "platform/console/key_codes.h"
#include "platform/views/app.h"
#include "platform/views/dialogs.h"

namespace kelvo {
namespace {

constexpr uint8_t kLeftArrow = 0x11;
constexpr uint8_t kRightArrow = 0x10;

}  // namespace

InputLine::InputLine(const Rect& bounds, size_t max_length)
    : View(bounds), max_length_(max_length) {
  options |= ofSelectable;
}

void InputLine::SetText(std::string_view text) {
  text_ = std::string(text.substr(0, max_length_));
  // As on entering the line: all of it selected, the cursor at its end.
  selected_ = !text_.empty();
  cursor_ = text_.size();
  first_ = 0;
  Scroll();
}

void InputLine::Draw(DrawContext& context) {
  const uint8_t colour = GetColor(IsFocused() ? 2 : 1);
  // The outer columns are kept for the arrows, which tell that text continues on that side.
  const int room = Width() - 2;
  context.Fill(0, 0, Width(), ' ', colour);
  const std::string_view shown = std::string_view(text_).substr(std::min(first_, text_.size()));
  context.Text(1, 0, shown.substr(0, std::max(room, 0)), selected_ && IsFocused() ? GetColor(3) : colour);
  if (first_ > 0) context.Put(0, 0, kLeftArrow, GetColor(4));
  if (static_cast<int>(shown.size()) > room) context.Put(Width() - 1, 0, kRightArrow, GetColor(4));
}

// One column is added for the left arrow: cursor 7 with first_ 3 stands in column 5.
std::optional<Point> InputLine::CursorPosition() const {
  return Point{static_cast<int>(cursor_ - first_) + 1, 0};
}

void InputLine::FocusChanged(bool focused) {
  selected_ = focused && !text_.empty();
  cursor_ = text_.size();
  Scroll();
  if (!focused && on_leave) on_leave(text_);
}

void InputLine::HandleEvent(Event& event) {
  if (ContainsMouse(event)) {
    const int x = MakeLocal(event.where).x - 1;
    // A click on the left arrow's column counts as the first shown character, one beyond the text
    // as its end.
    cursor_ = std::min(text_.size(), first_ + static_cast<size_t>(std::max(x, 0)));
    selected_ = false;
    event.Clear();
    return;
  }
  if (event.what != Event::Kind::kKeyDown || !IsFocused()) return;
  if (event.key_code == kbUnknown) {  // refused, as the line editors refuse it
    Program::application->display().Bell();
    event.Clear();
    return;
  }
  // Editing replaces the selected text; moving the cursor gives up the selection.
  const bool replace = selected_;
  selected_ = false;
  switch (event.key_code) {
    case kbLeft:
      if (cursor_ > 0) --cursor_;
      break;
    case kbRight:
      if (cursor_ < text_.size()) ++cursor_;
      break;
    case kbHome:
      cursor_ = 0;
      break;
    case kbEnd:
      cursor_ = text_.size();
      break;
    case kbBack:
      if (replace) {
        text_.clear();
        cursor_ = 0;
      } else if (cursor_ > 0) {
        text_.erase(--cursor_, 1);
      }
      break;
    case kbDel:
      if (replace) {
        text_.clear();
        cursor_ = 0;
      } else if (cursor_ < text_.size()) {
        text_.erase(cursor_, 1);
      }
      break;
    default:
      if (event.character < 0x20 || event.key_code == kbEsc) {
        // Not a key for editing: the selection is restored and the event left uncleared, so that
        // post-processing views such as History can still use it.
        selected_ = replace;
        return;
      }
      if (replace) {
        text_.clear();
        cursor_ = 0;
      }
      // At full length the character is dropped, though the key still counts as handled.
      if (text_.size() < max_length_) text_.insert(cursor_++, 1, static_cast<char>(event.character));
  }
  Scroll();
  event.Clear();
}

// One cell more than the text is reckoned with, because the cursor may stand after the last
// character. With 10 cells, 12 characters and the cursor at the end, first_ goes from 0 to 12 - 10
// + 1 = 3, and the cursor takes the last cell.
void InputLine::Scroll() {
  const size_t room = static_cast<size_t>(std::max(Width() - 2, 1));
  // No further than the end of the text needs, so a shorter text shows from its start again.
  first_ = std::min(first_, text_.size() + 1 > room ? text_.size() + 1 - room : 0);
  if (cursor_ < first_) first_ = cursor_;
  if (cursor_ >= first_ + room) first_ = cursor_ - room + 1;
}

}  // namespace kelvo
