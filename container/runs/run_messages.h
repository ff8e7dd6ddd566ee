#pragma once
// The boxes of the enciphering and deciphering runs: text (CP437), kind and buttons, and the
// rectangle of the longer ones.

#include <cstdint>
#include <optional>

#include "container/runs/dispose_source.h"
#include "container/runs/run_dialogue.h"

namespace kelvo {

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
// What a disposal that did not go as asked leaves; none when it did.
std::optional<RunMessage> DisposalEndMessage(const DisposalEnd& end);

}  // namespace kelvo
