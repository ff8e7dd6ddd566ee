#pragma once
// What `kelvo --version` says: the program's version, the x87 arithmetic in use and the last
// bits it writes.

#include <string>

namespace kelvo {

// Three lines: "kelvo VERSION", "x87 arithmetic: " with X87Description() of the one in use
// (--x87, else KELVO_X87, else native where there is one) and "x87 last bits written: " with
// X87LastBitsDescription() (--x87-bits, else KELVO_X87_BITS, else correctly rounded).
std::string KelvoVersionText();

}  // namespace kelvo
