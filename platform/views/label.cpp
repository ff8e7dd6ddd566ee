/*
 * Draws a caption that gives the focus to its linked view on a click or hot key, and holds the hot
 * key test.
 */
#include "platform/console/key_codes.h"
#include "platform/views/dialogs.h"

namespace kelvo {

// hot_key must be upper case, as only the typed letter is converted. A letter without Alt counts
// only after the focused view has passed it up, or when `view` has the focus itself; otherwise
// typing text would trigger hot keys.
bool IsHotKey(const Event& event, char hot_key, const View& view) {
  if (event.what != Event::Kind::kKeyDown || hot_key == 0) return false;
  if (event.key_code == AltCode(hot_key)) return true;
  const bool letter_alone = view.owner() != nullptr &&
                            (view.owner()->phase() == Group::Phase::kPostProcess || view.IsFocused());
  return letter_alone && event.character != 0 && UpperAscii(static_cast<char>(event.character)) == hot_key;
}

Label::Label(const Rect& bounds, std::string text, View& link)
    : View(bounds), text_(std::move(text)), link_(link) {
  options |= ofPreProcess | ofPostProcess;
}

void Label::Draw(DrawContext& context) {
  const uint8_t colour = GetColor(link_.IsFocused() ? 2 : 1);
  context.Fill(0, 0, Width(), ' ', colour);
  context.HotText(1, 0, text_, colour, GetColor(3));
}

void Label::HandleEvent(Event& event) {
  if (ContainsMouse(event) || IsHotKey(event, HotKeyOf(text_), *this)) {
    event.Clear();
    link_.Focus();
  }
}

}  // namespace kelvo
