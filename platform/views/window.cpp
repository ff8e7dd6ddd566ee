/*
 * A framed group whose views see each event first. What they leave of Tab and Shift-Tab moves the
 * focus, and cmClose ends the modal loop with cmCancel if the window is closable.
 */
#include "platform/console/key_codes.h"
#include "platform/views/views.h"

namespace kelvo {

Window::Window(const Rect& bounds, std::string title)
    : Group(bounds),
      title_(std::move(title)),
      frame_(&Own(std::make_unique<Frame>(Rect(0, 0, bounds.Width(), bounds.Height())))) {
  options |= ofSelectable | ofShadow;
}

void Window::HandleEvent(Event& event) {
  Group::HandleEvent(event);
  if (event.what == Event::Kind::kKeyDown &&
      (event.key_code == kbTab || event.key_code == kbShiftTab)) {
    FocusNext(event.key_code == kbTab);
    event.Clear();
  } else if (event.what == Event::Kind::kCommand && event.command == cmClose && closable) {
    EndModal(cmCancel);
    event.Clear();
  }
}

}  // namespace kelvo
