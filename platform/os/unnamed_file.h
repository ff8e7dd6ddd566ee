#pragma once
// A file without a name, to hold bytes back until they may go on: nothing else can open it,
// and it goes with its last descriptor, however the program ends.

#include <string>

#include "platform/os/unique_fd.h"

namespace kelvo {

// Created in `directory` (mode 0600, for reading and writing); none with errno on failure.
UniqueFd CreateUnnamedFile(const std::string& directory);

// Back to the file's start, to read what was written; false with errno on failure.
bool Rewind(int fd);

}  // namespace kelvo
