#pragma once
// A container put under a new password without its text ever reaching a file: the old
// container is deciphered as DecipherFile deciphers it, and what it yields is enciphered with
// the new key on its way into a temporary file beside it. That file takes the old one's name
// only once the old checksum has passed and the new container is whole and on disk, and only
// while the name still leads to the container that was read; a run that fails, finds a wrong
// password or a changed container, or is ended by a signal leaves the old one as it was.
//
// The new container keeps the old one's HiSec flag, stored name, permission bits and
// modification time, and is written in the new key's environment. A HiSec container is
// refused (kRefused): nothing in it could tell a wrong old password, and the only copy would
// be replaced by noise. The caller refuses a container with other hard links, which would
// keep the old one.

#include "container/container_opening.h"
#include "container/runs/payload_pass.h"
#include "container/runs/run_outcome.h"
#include "platform/os/input_file.h"

namespace kelvo {

// `choice` gives the old key; `pass` reads `container`. `new_key` must outlive the call.
RunOutcome RekeyFile(KeyChoice& choice, const InputFile& container, const CipherKey& new_key,
                     PayloadPass& pass);

}  // namespace kelvo
