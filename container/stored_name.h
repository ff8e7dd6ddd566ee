#pragma once
// StoredName: the original's name in 12 blank-padded CP437 bytes, and the untrusted way back.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "container/container_layout.h"
#include "platform/os/outcome.h"

namespace kelvo {

using StoredNameField = std::array<uint8_t, layout::kStoredNameLength>;

// The first 12 bytes of the CP437 name followed by twelve blanks: a longer name is cut.
StoredNameField MakeStoredName(std::string_view cp437_name);

// The stored name without its padding, if it is safe to create in the container's directory:
// not empty, not "." or "..", and free of '/', '\', NUL and control characters.
Outcome<std::string> StoredNameToCreate(const StoredNameField& field);

}  // namespace kelvo
