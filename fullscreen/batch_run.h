#pragma once
// What a batch run leaves behind once the display has gone.

#include <string>
#include <string_view>

namespace kelvo {

// The last line of a batch run that ended with `exit_code`, in code page 437: empty for
// success, else the reason (for standard error).
std::string BatchEndLine(int exit_code);

// A box's text (CP437) as one line: its line breaks and runs of blanks become one blank, and a
// word hyphenated at a break is joined again.
std::string BoxTextLine(std::string_view text);

}  // namespace kelvo
