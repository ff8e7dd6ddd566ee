#pragma once
// Starts another program and waits for it. The arguments go to it as they are: no shell ever
// sees them, so a name with blanks, quotes or ';' is just a name.

#include <string>
#include <vector>

#include "platform/os/outcome.h"

namespace kelvo {

// argv[0] is the program's path (a relative one is taken from the current directory, never
// looked up on PATH). Returns its exit status, 128 + the signal that ended it, or the failure
// to start it. Interrupt and quit from the terminal reach only the child while it runs.
Outcome<int> RunChildProgram(const std::vector<std::string>& argv);

}  // namespace kelvo
