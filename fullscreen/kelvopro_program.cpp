/*
 * Takes the program from its environment checks to its exit code. The coprocessor checks come
 * first, then the command line, the two block buffers and the terminal, and each of these can end
 * the run with its own code before the application exists. The application lives only inside
 * RunOnTerminal, which hands back an exit code, the notes of a batch run and the message of a lost
 * terminal. These are printed only after the terminal object is destroyed, since the screen
 * belongs to it until then.
 */
#include "fullscreen/kelvopro_program.h"

#include <new>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "cipher/coprocessor_startup.h"
#include "cipher/x87/x87_choice.h"
#include "fullscreen/batch_run.h"
#include "fullscreen/cipher_app.h"
#include "fullscreen/command_line.h"
#include "fullscreen/usage_text.h"
#include "platform/console/ncurses_terminal.h"
#include "platform/os/code_page.h"
#include "platform/os/secret.h"
#include "platform/os/system_failure.h"

namespace kelvo {
namespace {

constexpr char kOutOfMemory[] = "Zu wenig Speicher !";

// The nothrow form gives an empty buffer instead of an exception, so a shortage of memory reaches
// the test in RunKelvopro and ends with its own message and exit code.
BlockBuffer AllocateBlockBuffer() { return BlockBuffer(new (std::nothrow) uint8_t[kBlockBufferSize]); }

// The application on the terminal; a keyboard that goes away ends it with the terminal's message.
int RunOnTerminal(NcursesTerminal& terminal, Options options, BlockBuffer read_buffer,
                  BlockBuffer write_buffer, std::string& lost, std::vector<std::string>& notes) {
  terminal.EnableMouse();
  TCipherApp app(terminal, terminal, std::move(options), std::move(read_buffer),
                 std::move(write_buffer));
  int exit_code = 0;
  try {
    exit_code = app.RunToEnd();
  } catch (const std::runtime_error& gone) {
    // The text is only kept here, because the terminal is still open; the caller prints it after
    // closing. Notes are not collected on this path.
    lost = gone.what();
    return kNoTerminalExitCode;
  }
  // The session belongs to app, which is destroyed on return, so the notes have to be moved out
  // first.
  notes = std::move(app.session().BatchNotes);
  app.ClearForExit();
  terminal.ClearAtEnd();  // the banner written before the application too
  return exit_code;
}

// Banner, parameters and "*" names; the options to start with, or the exit code.
std::optional<Options> ReadCommandLine(int argc, char** argv, std::ostream& out, std::ostream& err,
                                       bool out_is_terminal, int& exit_code) {
  WriteBanner(out);
  // With argc 0 there is no program name to skip, and the span is then empty instead of starting
  // past the end of argv.
  const std::span<char*> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  const std::vector<std::string_view> parameters(words.begin(), words.end());
  CommandLine command_line = ParseCommandLine(parameters);
  // The views in `parameters` point at these same bytes, so parsing must be finished before the
  // words are overwritten.
  ScrubPasswordParameters(words);
  exit_code = command_line.exit_code;
  switch (command_line.end) {
    case CommandLine::End::kUsage:
      WriteUsage(out, argc > 0 ? argv[0] : "kelvopro", out_is_terminal);
      return std::nullopt;
    case CommandLine::End::kError:
      err << Cp437ToUtf8(command_line.line) << "\n";
      return std::nullopt;
    case CommandLine::End::kStart:
      break;
  }
  return std::move(command_line.options);
}

}  // namespace

int RunKelvopro(int argc, char** argv, const char* const* envp, std::ostream& out, std::ostream& err,
                bool out_is_terminal) {
  if (StartupCoprocessorKind(envp) == 0) {
    out << kCoprocessorRequiredMessage << "\n";
    return kCoprocessorRequiredExitCode;
  }
  if (const std::optional<std::string> problem = X87VariableProblemInGerman()) {
    err << *problem << "\n";
    return kCoprocessorRequiredExitCode;
  }
  int exit_code = 0;
  std::optional<Options> options = ReadCommandLine(argc, argv, out, err, out_is_terminal, exit_code);
  if (!options) return exit_code;
  if (!options->CommandLinePassword.empty()) DisableCoreDumps();
  // Read now because the options are moved into the application below, while the choice of closing
  // lines still needs to know whether this was a batch run.
  const bool batch = options->BatchCommand != BatchCommand::kNone;

  BlockBuffer read_buffer = AllocateBlockBuffer();
  // The second buffer is tried only if the first was obtained, so testing write_buffer alone
  // covers both.
  BlockBuffer write_buffer = read_buffer ? AllocateBlockBuffer() : nullptr;
  if (!write_buffer) {
    out << Cp437ToUtf8(kOutOfMemory) << "\n";
    return kOutOfMemoryExitCode;
  }
  Outcome<std::unique_ptr<NcursesTerminal>> terminal =
      NcursesTerminal::Open("kelvopro", kGermanTerminalMessages);
  if (!terminal) {
    err << terminal.failure().message << "\n";
    return kNoTerminalExitCode;
  }
  std::string lost;
  std::vector<std::string> notes;
  exit_code = RunOnTerminal(**terminal, std::move(*options), std::move(read_buffer),
                            std::move(write_buffer), lost, notes);
  terminal->reset();  // the terminal as it was, before anything more is said
  // A lost terminal takes the place of the batch notes and the closing line; an interactive run
  // that ends normally prints nothing here.
  if (!lost.empty()) {
    err << lost << "\n";
  } else if (batch) {
    // What the run's boxes said, then, as on DOS, a last line; one that did not succeed says why.
    for (const std::string& note : notes) err << Printable(Cp437ToUtf8(note)) << "\n";
    const std::string line = BatchEndLine(exit_code);
    (line.empty() ? out : err) << Cp437ToUtf8(line) << "\n";
  }
  return exit_code;
}

}  // namespace kelvo
