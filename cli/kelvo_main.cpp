#include <clocale>
#include <iostream>

#include "cli/kelvo_cli.h"
#include "platform/ending_signals.h"

int main(int argc, char** argv) {
  // Passwords from files and the terminal are decoded in the user's locale.
  std::setlocale(LC_ALL, "");
  // An interrupted run leaves no temporary output and the terminal as it was.
  kelvo::CatchEndingSignals();
  return kelvo::RunKelvo(argc, argv, std::cout, std::cerr);
}
