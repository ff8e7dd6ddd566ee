#include <clocale>
#include <iostream>

#include "cipher/worker_threads.h"
#include "cli/kelvo_cli.h"
#include "platform/os/ending_signals.h"
#include "platform/os/usable_cpus.h"

int main(int argc, char** argv) {
  // Passwords from files and the terminal are decoded in the user's locale.
  std::setlocale(LC_ALL, "");
  // An interrupted run leaves no temporary output and the terminal as it was.
  kelvo::CatchEndingSignals();
  // The engine's threads keep to the CPUs this process may use (taskset, a cgroup's quota).
  kelvo::SetWorkerThreads(kelvo::UsableCpus());
  return kelvo::ExitCodeUnlessSignalled(kelvo::RunKelvo(argc, argv, std::cout, std::cerr));
}
