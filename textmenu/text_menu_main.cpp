// One source for the four text-menu programs: KELVO_TEXTMENU_VARIANT names the build.

#include <clocale>
#include <iostream>

#include "cipher/worker_threads.h"
#include "platform/os/ending_signals.h"
#include "platform/os/usable_cpus.h"
#include "textmenu/text_menu_program.h"

int main(int, char**, char** envp) {
  // Keys are decoded in the user's locale. The program takes no arguments.
  std::setlocale(LC_ALL, "");
  // An interrupted run leaves no temporary output and the terminal as it was.
  kelvo::CatchEndingSignals();
  // The engine's threads keep to the CPUs this process may use (taskset, a cgroup's quota).
  kelvo::SetWorkerThreads(kelvo::UsableCpus());
  return kelvo::ExitCodeUnlessSignalled(
      kelvo::RunTextMenuProgram(kelvo::KELVO_TEXTMENU_VARIANT, envp, std::cout, std::cerr));
}
