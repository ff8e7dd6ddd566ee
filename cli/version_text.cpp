/*
 * Builds the three-line version text, with "unknown" standing in where the build defines no
 * KELVO_VERSION.
 */
#include "cli/version_text.h"

#include "cipher/x87/x87_choice.h"

#ifndef KELVO_VERSION
#define KELVO_VERSION "unknown"
#endif

namespace kelvo {

std::string KelvoVersionText() {
  return std::string("kelvo ") + KELVO_VERSION + "\nx87 arithmetic: " + X87Description(X87InUse()) +
         "\nx87 last bits written: " + X87LastBitsDescription(X87LastBitsWritten()) + "\n";
}

}  // namespace kelvo
