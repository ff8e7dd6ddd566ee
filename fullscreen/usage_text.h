#pragma once
// What kelvopro writes before its display starts: the banner and the usage text.

#include <ostream>
#include <string_view>

namespace kelvo {

// The banner line and the rule under it.
void WriteBanner(std::ostream& out);

// The usage text; its first line starts with `program_path`'s last component, the name the
// program was started by. With `colours`, the DOS colours as terminal escape sequences: light
// grey is the terminal's own text colour, white is bold, light red is bright red.
void WriteUsage(std::ostream& out, std::string_view program_path, bool colours);

}  // namespace kelvo
