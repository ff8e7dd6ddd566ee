#pragma once
// The keys that stop a run or a wipe: ESC, as the progress dialogs say, and Ctrl-C, which a
// terminal's user expects to do the same; the terminal is raw, so it comes as a key.

#include "platform/console/console.h"

namespace kelvo {

inline bool StopsRun(const Key& key) {
  return key.character == kEscapeCharacter || key.IsInterrupt();
}

}  // namespace kelvo
