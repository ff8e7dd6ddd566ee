#include <clocale>
#include <iostream>

#include "cli/kelvo_cli.h"

int main(int argc, char** argv) {
  // Passwords from files and the terminal are decoded in the user's locale.
  std::setlocale(LC_ALL, "");
  return kelvo::RunKelvo(argc, argv, std::cout, std::cerr);
}
