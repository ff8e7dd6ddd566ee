// kelvopro, the full-screen edition.

#include <clocale>
#include <iostream>

#include "cipher/worker_threads.h"
#include "fullscreen/kelvopro_program.h"
#include "platform/os/descriptor_stream.h"
#include "platform/os/ending_signals.h"
#include "platform/os/terminal.h"
#include "platform/os/usable_cpus.h"

int main(int argc, char** argv, char** envp) {
  // Keys are decoded, and the screen drawn, in the user's locale.
  std::setlocale(LC_ALL, "");
  // An interrupted run leaves no temporary output and the terminal as it was.
  kelvo::CatchEndingSignals();
  // The engine's threads keep to the CPUs this process may use (taskset, a cgroup's quota).
  kelvo::SetWorkerThreads(kelvo::UsableCpus());
  return kelvo::ExitCodeUnlessSignalled(kelvo::RunKelvopro(
      argc, argv, envp, std::cout, std::cerr, kelvo::IsTerminal(kelvo::kStandardOutput)));
}
