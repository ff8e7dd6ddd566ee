#include <sys/resource.h>

#include <clocale>
#include <iostream>

#include "cli/kelvo_cli.h"
#include "platform/ending_signals.h"

int main(int argc, char** argv) {
  // Passwords from files and the terminal are decoded in the user's locale.
  std::setlocale(LC_ALL, "");
  // Every file of a call is opened while it is planned: allow as many as the system lets us.
  rlimit files;
  if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
  }
  // An interrupted run leaves no temporary output and the terminal as it was.
  kelvo::CatchEndingSignals();
  return kelvo::RunKelvo(argc, argv, std::cout, std::cerr);
}
