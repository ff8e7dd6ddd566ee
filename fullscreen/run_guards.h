#pragma once
// The boxes a run shows before it creates its target. Names are CP437.

#include <cstdint>
#include <string>

namespace kelvo {

inline constexpr char kOpenErrorHeading[] = "Fehler beim \x99" "ffnen der Datei";
inline constexpr char kSameNameText[] =
    "  Ausgangs- und Zielnamen d\x81rfen\r        nicht gleich sein !";

// "Fehler beim Öffnen der Datei" with the name part (no directory) in quotation marks.
void OpenErrorMessage(const std::string& name);

// The overwrite warning for an existing target: cmOK to overwrite, cmCancel (also ESC) not.
uint16_t ConfirmOverwrite(const std::string& name);

// True, after the refusal box, when both names lead to the same file.
bool SameNameCheck(const std::string& source, const std::string& target);

}  // namespace kelvo
