#include <stdexcept>

#include "cipher/coprocessor_startup.h"
#include "platform/console/ncurses_terminal.h"
#include "platform/os/child_process.h"
#include "platform/os/secret.h"
#include "textmenu/text_menu_program.h"

namespace kelvo {
namespace {

constexpr int kNoTerminalExitCode = 1;

// The menu on the terminal; a keyboard that goes away ends it with the terminal's message.
int RunOnTerminal(const BuildVariant& variant, NcursesTerminal& terminal, std::string& lost) {
  terminal.SetSurround(Cell{' ', kBlue << 4});  // the menu's blue, on a larger terminal
  Console console(terminal, terminal);
  // Ctrl-C comes as a key from the raw terminal; here it ends the program, as a user of a
  // line-by-line program expects.
  console.EndOnInterrupt();
  // The viewer's exit code, and a failure to start it, are not reported.
  MenuContext menu(variant, console,
                   [](const std::vector<std::string>& argv) { (void)RunChildProgram(argv); });
  try {
    const int exit_code = RunTextMenu(menu);
    terminal.ClearAtEnd();  // choice 0 ends on a cleared screen, the terminal's own too
    return exit_code;
  } catch (const std::runtime_error& gone) {
    lost = gone.what();
    return kNoTerminalExitCode;
  }
}

}  // namespace

int RunTextMenuProgram(const BuildVariant& variant, const char* const* envp, std::ostream& out,
                       std::ostream& err) {
  if (variant.environment == ArithmeticEnvironment::kX87) {
    if (StartupCoprocessorKind(envp) == 0) {
      out << kCoprocessorRequiredMessage << "\n";
      return kCoprocessorRequiredExitCode;
    }
    if (const std::optional<std::string> problem = variant.edition.x87_variable_problem()) {
      err << *problem << "\n";
      return kCoprocessorRequiredExitCode;
    }
  }
  Outcome<std::unique_ptr<NcursesTerminal>> terminal =
      NcursesTerminal::Open(variant.program_name, variant.edition.terminal_messages);
  if (!terminal) {
    err << terminal.failure().message << "\n";
    return kNoTerminalExitCode;
  }
  DisableCoreDumps();  // passwords pass through memory from here on
  std::string lost;
  const int exit_code = RunOnTerminal(variant, **terminal, lost);
  terminal->reset();  // the terminal as it was, before anything more is said
  if (!lost.empty()) err << lost << "\n";
  return exit_code;
}

}  // namespace kelvo
