#pragma once
// kelvopro from start to end, with everything it needs from outside passed in.

#include <ostream>

#include "fullscreen/exit_codes.h"

namespace kelvo {

// argv: the program's name and its arguments, as main has them; a -p value is overwritten in
// place once it has been read. envp: the environment block. `out` takes the banner, the usage
// text and the batch run's last line (in colour when `out_is_terminal`); `err` every error line.
int RunKelvopro(int argc, char** argv, const char* const* envp, std::ostream& out, std::ostream& err,
                bool out_is_terminal);

}  // namespace kelvo
