#pragma once
// The sequences terminals send for cursor, editing and function keys and for the mouse, read by
// their shape (ECMA-48's CSI and SS3) rather than by the terminal's terminfo entry, which seldom
// lists every form a terminal, or a multiplexer in between, sends. Pure: bytes in, key out, so
// a table of raw bytes tests it without a terminal.

#include <cstddef>
#include <string_view>

#include "platform/console/console.h"

namespace kelvo {

struct EscapeSequence {
  enum class Kind {
    kIncomplete,  // more bytes may belong to it: read one more, or say the input paused
    kNoSequence,  // ESC is a key of its own, or Alt's with the key after it
    kKey,         // a key the programs know: `key`
    kUnknown,     // a whole sequence that stands for no such key
    // A mouse report, X10's ESC [ M and three bytes or SGR's ESC [ < b ; x ; y and M, or m for
    // a release: `mouse`. ncurses takes only the form the terminfo entry announces.
    kMouse,
  };
  Kind kind = Kind::kIncomplete;
  size_t length = 0;  // the bytes of the input it takes; those after it come as keys of their own
  Key key;
  // At a 1-based cell of the terminal, not yet of the screen. An X10 release, which does not
  // say which button went up, and motion and the wheel have `buttons` 0.
  MouseClick mouse;
};

// What the bytes at the start of `input` (an ESC first) are. `paused`: nothing more came within
// the escape delay, so what is there is all there is. ESC and '[' or 'O' start a sequence only
// when a byte that can belong to it follows; a sequence cut short, or broken off by a byte that
// cannot belong to it, is unknown. Every form of the known keys is taken: VT220, xterm's
// modifier parameters, rxvt's '$', '^' and '@' for Shift, Ctrl and both, the Linux console's
// ESC [ [ A to E for F1 to F5, and the numeric keypad in application mode.
EscapeSequence DecodeEscapeSequence(std::string_view input, bool paused);

}  // namespace kelvo
