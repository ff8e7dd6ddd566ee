#pragma once
// What a batch run leaves behind once the display has gone.

#include <string>

namespace kelvo {

// The last line of a batch run that ended with `exit_code`, in code page 437: empty for
// success, else the reason (for standard error).
std::string BatchEndLine(int exit_code);

}  // namespace kelvo
