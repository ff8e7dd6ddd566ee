#pragma once
// What `kelvo --version` says: the program's version and the x87 arithmetic in use.

#include <string>

namespace kelvo {

// Two lines: "kelvo VERSION" and "x87 arithmetic: " with X87Description() of the one in use
// (--x87, else KELVO_X87, else native where there is one).
std::string KelvoVersionText();

}  // namespace kelvo
