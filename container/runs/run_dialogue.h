#pragma once
// What the full-screen runs ask and tell the user: message boxes, the guards before a target
// is created, and the name a deciphering run took. The full-screen edition shows them; tests
// answer them from a script.

#include <cstdint>
#include <optional>
#include <string>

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

// A rectangle on the desktop, right and bottom exclusive.
struct BoxBounds {
  int left = 0, top = 0, right = 0, bottom = 0;
  friend bool operator==(const BoxBounds&, const BoxBounds&) = default;
};

struct RunMessage {
  std::string text;  // CP437; a carriage return breaks a line
  uint16_t flags = 0;
  std::optional<BoxBounds> bounds;  // none: 40 x 9, centred
  friend bool operator==(const RunMessage&, const RunMessage&) = default;
};

// The answers a box gives: the commands of its buttons (ESC answers kAnswerCancel).
inline constexpr uint16_t kAnswerOk = 10;
inline constexpr uint16_t kAnswerCancel = 11;
inline constexpr uint16_t kAnswerYes = 12;
inline constexpr uint16_t kAnswerNo = 13;

class RunDialogue {
 public:
  virtual ~RunDialogue() = default;

  // Shows the box modally; the command of the button pressed.
  virtual uint16_t Message(const RunMessage& message) = 0;
  // The guards; names are CP437, as the main window holds them.
  virtual void OpenErrorMessage(const std::string& name) = 0;
  // True: overwrite.
  virtual bool ConfirmOverwrite(const std::string& target) = 0;
  // True when both name the same file; the refusal has then been shown.
  virtual bool SameNameCheck(const std::string& source, const std::string& target) = 0;

  // The name a deciphering run took from the container, while that run lasts, and "" again
  // at its end, however it ends: the window shows it in place of the empty line.
  virtual void ShowStoredTarget(const std::string& target) = 0;
};

}  // namespace kelvo
