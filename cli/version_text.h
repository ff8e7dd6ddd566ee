#pragma once
// What `kelvo --version` says: the program's version and the x87 arithmetic of this machine.

#include <string>

namespace kelvo {

// "native x87 (AuthenticAMD family 26)", or "software model" where there is no x87 unit.
std::string X87ArithmeticInUse();

// Two lines: "kelvo VERSION" and "x87 arithmetic: ...".
std::string KelvoVersionText();

}  // namespace kelvo
