#pragma once
// The terminal kelvo's progress bar is drawn on: whether it can take one, and how wide it is
// now (asked at every redraw, so the bar follows a resize).

namespace kelvo {

// `fd` is a terminal, and TERM names one that can return to the start of a line and clear
// it; not so for TERM=dumb (Emacs shells, some CI logs) or no TERM at all.
bool ProgressTerminal(int fd);

// The terminal's width in columns now; 80 when it does not say.
int TerminalColumns(int fd);

}  // namespace kelvo
