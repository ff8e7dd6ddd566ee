/*
 * Draws a push button and turns a click, Space or its hot key into a command event. Press only
 * hands the command to the application through PutEvent, so the work is done by whatever handles
 * the command; Dialog calls the same method for Enter.
 */
#include "platform/console/key_codes.h"
#include "platform/views/app.h"
#include "platform/views/dialogs.h"

namespace kelvo {
namespace {

constexpr uint8_t kShadowTop = 0xDC;     // lower half block
constexpr uint8_t kShadowSide = 0xDB;    // full block
constexpr uint8_t kShadowBottom = 0xDF;  // upper half block

}  // namespace

Button::Button(const Rect& bounds, std::string title, uint16_t command, bool is_default)
    : View(bounds), title_(std::move(title)), command_(command), is_default_(is_default) {
  options |= ofSelectable | ofPreProcess | ofPostProcess;
}

void Button::Draw(DrawContext& context) {
  const uint8_t face = GetColor(IsFocused() ? 3 : is_default_ ? 2 : 1);
  const uint8_t shadow = GetColor(8);
  // The last column and the bottom row belong to the shadow: a button of 12 by 2 has a face of 11
  // columns and one row.
  const int face_width = Width() - 1;
  const int face_rows = Height() - 1;
  for (int y = 0; y < face_rows; ++y) {
    context.Fill(0, y, face_width, ' ', face);
    context.Put(face_width, y, y == 0 ? kShadowTop : kShadowSide, shadow);
  }
  const int length = static_cast<int>(WithoutMarks(title_).size());
  context.HotText((face_width - length) / 2, (face_rows - 1) / 2, title_, face, GetColor(5));
  context.Put(0, face_rows, ' ', shadow);
  context.Fill(1, face_rows, face_width, kShadowBottom, shadow);
}

void Button::HandleEvent(Event& event) {
  // The options admit the button to the passes before and after the focused view too; the phase
  // check keeps Space to the focused pass.
  const bool space = event.what == Event::Kind::kKeyDown && event.key_code == kbSpace &&
                     IsFocused() && owner()->phase() == Group::Phase::kFocused;
  if (ContainsMouse(event) || space || IsHotKey(event, HotKeyOf(title_), *this)) {
    event.Clear();
    Press();
  }
}

void Button::Press() { Program::application->PutEvent(Event::Command(command_)); }

}  // namespace kelvo
