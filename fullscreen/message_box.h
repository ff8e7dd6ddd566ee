#pragma once
// kelvopro's German message box. Flags bits 0..1 choose the title ("Warnung", "Fehler",
// "Information", "Bestätigen"); bits 8..11 the buttons, always in the order Ja (cmYes),
// Nein (cmNo), Abbruch (cmCancel), Weiter (cmOK). The result is the command of the button
// pressed, cmCancel for ESC.

#include <cstdint>
#include <string_view>

#include "container/runs/run_dialogue.h"  // the flags
#include "platform/views/views.h"

namespace kelvo {

// In a 40 x 9 box centred on the desktop. `text` is CP437; a carriage return breaks a line.
uint16_t MessageBox(std::string_view text, uint16_t flags);
// In `bounds` on the desktop.
uint16_t MessageBoxRect(const Rect& bounds, std::string_view text, uint16_t flags);

}  // namespace kelvo
