/*
 * Gives a dialog its Esc and Enter keys and ends its modal run. Window handles each event first,
 * so the keys act here only when it has left them uncleared. Both keys end in a command event, as
 * a click on a button does.
 */
#include "platform/console/key_codes.h"
#include "platform/views/app.h"
#include "platform/views/dialogs.h"

namespace kelvo {

std::string_view Dialog::GetPalette() const {
  return "\x20\x21\x22\x23\x24\x25\x26\x27\x28\x29\x2A\x2B\x2C\x2D\x2E\x2F"
         "\x30\x31\x32\x33\x34\x35\x36\x37\x38\x39\x3A\x3B\x3C\x3D\x3E\x3F";
}

void Dialog::HandleEvent(Event& event) {
  Window::HandleEvent(event);
  if (event.what == Event::Kind::kKeyDown && event.key_code == kbEsc) {
    event.Clear();
    Program::application->PutEvent(Event::Command(cmCancel));
  } else if (event.what == Event::Kind::kKeyDown && event.key_code == kbEnter) {
    // The focused button wins; the cast gives null for another control, and then the first default
    // button in insertion order is taken.
    Button* chosen = dynamic_cast<Button*>(current());
    for (View* view : subviews()) {
      auto* button = dynamic_cast<Button*>(view);
      if (chosen == nullptr && button != nullptr && button->is_default()) chosen = button;
    }
    if (chosen != nullptr) {
      event.Clear();
      chosen->Press();
    }
  } else if (event.what == Event::Kind::kCommand) {
    switch (event.command) {
      case cmOK:
      case cmCancel:
      case cmYes:
      case cmNo:
        // Only a modal run looks at this; a dialog on the desktop ignores these commands.
        EndModal(event.command);
        event.Clear();
    }
  }
}

}  // namespace kelvo
