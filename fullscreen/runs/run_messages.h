#pragma once
// The boxes of the enciphering and deciphering runs: text (CP437), kind and buttons, and the
// rectangle of the longer ones.

#include <cstdint>
#include <optional>
#include <string>

#include "container/runs/dispose_source.h"
#include "fullscreen/message_box.h"
#include "fullscreen/runs/run_dialogue.h"

namespace kelvo {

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

// The box that says what a run told.
RunMessage MessageOf(RunNotice notice);
// The box for a disposal that did not complete: why, and what it left.
RunMessage DisposalMessage(const DisposalEnd& end);

RunMessage NoPasswordMessage();
RunMessage WriteErrorMessage();
// A read that fails after the open, or a source that shrinks while it is read.
RunMessage ReadErrorMessage();
RunMessage EncipherDoneMessage();
RunMessage EncipherAbortedMessage();

RunMessage EnvironmentMessage(uint8_t stored_code, uint8_t own_code);
RunMessage SignatureMessage();
RunMessage HiSecMessage();
// A stored name that would leave the container's directory or is no file name at all.
RunMessage BadStoredNameMessage();
// A file shorter than a container of its kind can be: nothing in it is worth deciphering.
RunMessage TruncatedMessage();
RunMessage DecipherAbortedMessage();
RunMessage WrongPasswordMessage();
RunMessage NotAuthenticMessage();
RunMessage DecipherDoneMessage();

// A HiSec container is never disposed of: a wrong password cannot be told from a right one.
RunMessage HiSecKeptMessage();

}  // namespace kelvo
