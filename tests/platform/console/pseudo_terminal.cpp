/*
 * Replaces the process's own terminal with a new pseudo terminal and opens the program's terminal
 * on it. The caller keeps the master side, to type on and to drain. Failures end the process, with
 * status 2 for the pseudo terminal and 1 for opening on it.
 */
#include "tests/platform/console/pseudo_terminal.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>

namespace kelvo {

int UsePseudoTerminal(int columns, int rows) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  int master = -1, slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
    perror("openpty");
    _exit(2);
  }
  // TIOCSCTTY needs a session leader that has no controlling terminal yet, so the new session
  // comes first.
  setsid();
  ioctl(slave, TIOCSCTTY, 0);
  dup2(slave, STDIN_FILENO);
  dup2(slave, STDOUT_FILENO);
  close(slave);
  setenv("TERM", "xterm", 1);
  unsetenv("LINES");  // ncurses would believe these over the terminal
  unsetenv("COLUMNS");
  return master;
}

std::string Drain(int master) {
  // Non-blocking mode stays set on the master; an empty terminal then ends the loop with a failed
  // read.
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  std::string output;
  char buffer[4096];
  for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;) output.append(buffer, n);
  return output;
}

std::unique_ptr<NcursesTerminal> OpenOnPseudoTerminal(int& master, const char* term) {
  master = UsePseudoTerminal(80, 25);
  setenv("TERM", term, 1);
  setlocale(LC_CTYPE, "C.UTF-8");
  auto terminal = NcursesTerminal::Open("kelvode", kGermanTerminalMessages);
  if (!terminal) {
    fprintf(stderr, "%s\n", terminal.failure().message.c_str());
    _exit(1);
  }
  return std::move(*terminal);
}

}  // namespace kelvo
