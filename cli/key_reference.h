#pragma once
// encipher --keyref: the password must first open a container enciphered before, as a guard
// against a password mistyped the same way twice across a whole archive.

#include <string>

#include "cli/exit_codes.h"
#include "cli/key_ring.h"

namespace kelvo {

// Opens the container at `path` with the ring's password as verify does, its check bytes and
// its checksum; a HiSec container, which nothing in it confirms, is refused.
CommandResult CheckKeyReference(const std::string& path, KeyRing& keys);

}  // namespace kelvo
