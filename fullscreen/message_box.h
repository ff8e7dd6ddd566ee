#pragma once
// kelvopro's German message box. Flags bits 0..1 choose the title ("Warnung", "Fehler",
// "Information", "Bestätigen"); bits 8..11 the buttons, always in the order Ja (cmYes),
// Nein (cmNo), Abbruch (cmCancel), Weiter (cmOK). The result is the command of the button
// pressed, cmCancel for ESC.

#include <cstdint>
#include <string_view>

#include "platform/views/views.h"

namespace kelvo {

// Message box flags: bits 0..1 the title, bits 8..11 the buttons (Ja, Nein, Abbruch, Weiter).
inline constexpr uint16_t mfWarning = 0x0000;
inline constexpr uint16_t mfError = 0x0001;
inline constexpr uint16_t mfInformation = 0x0002;
inline constexpr uint16_t mfConfirmation = 0x0003;
inline constexpr uint16_t mfYesButton = 0x0100;
inline constexpr uint16_t mfNoButton = 0x0200;
inline constexpr uint16_t mfCancelButton = 0x0400;
inline constexpr uint16_t mfOKButton = 0x0800;

// In a 40 x 9 box centred on the desktop. `text` is CP437; a carriage return breaks a line.
uint16_t MessageBox(std::string_view text, uint16_t flags);
// In `bounds` on the desktop.
uint16_t MessageBoxRect(const Rect& bounds, std::string_view text, uint16_t flags);

}  // namespace kelvo
