#include "fullscreen/kelvopro_program.h"

#include <new>
#include <stdexcept>

#include "cipher/coprocessor_startup.h"
#include "fullscreen/cipher_app.h"
#include "platform/code_page.h"
#include "platform/ncurses_terminal.h"

namespace kelvo {
namespace {

constexpr char kOutOfMemory[] = "Zu wenig Speicher !";

BlockBuffer AllocateBlockBuffer() { return BlockBuffer(new (std::nothrow) uint8_t[kBlockBufferSize]); }

// The event loop on the terminal; a keyboard that goes away ends it with the terminal's message.
int RunOnTerminal(NcursesTerminal& terminal, const Options& options, BlockBuffer read_buffer,
                  BlockBuffer write_buffer, std::string& lost) {
  terminal.EnableMouse();
  TCipherApp app(terminal, terminal, options, std::move(read_buffer), std::move(write_buffer));
  try {
    app.Run();
  } catch (const std::runtime_error& gone) {
    lost = gone.what();
    return kNoTerminalExitCode;
  }
  app.ClearForExit();
  return 0;
}

}  // namespace

int RunKelvopro(int, char**, const char* const* envp, std::ostream& out, std::ostream& err) {
  if (StartupCoprocessorKind(envp) == 0) {
    out << kCoprocessorRequiredMessage << "\n";
    return kCoprocessorRequiredExitCode;
  }
  const Options options;  // the command line comes later; its defaults stand
  BlockBuffer read_buffer = AllocateBlockBuffer();
  BlockBuffer write_buffer = read_buffer ? AllocateBlockBuffer() : nullptr;
  if (!write_buffer) {
    out << Cp437ToUtf8(kOutOfMemory) << "\n";
    return kOutOfMemoryExitCode;
  }
  Outcome<std::unique_ptr<NcursesTerminal>> terminal = NcursesTerminal::Open("kelvopro");
  if (!terminal) {
    err << terminal.failure().message << "\n";
    return kNoTerminalExitCode;
  }
  std::string lost;
  const int exit_code =
      RunOnTerminal(**terminal, options, std::move(read_buffer), std::move(write_buffer), lost);
  terminal->reset();  // the terminal as it was, before anything more is said
  if (!lost.empty()) err << lost << "\n";
  return exit_code;
}

}  // namespace kelvo
