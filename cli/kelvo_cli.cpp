#include "cli/kelvo_cli.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <iostream>
#include <optional>

#include "cipher/x87_choice.h"
#include "cli/decipher_command.h"
#include "cli/encipher_command.h"
#include "cli/info_command.h"
#include "cli/status_output.h"
#include "platform/secret.h"
#include "platform/system_failure.h"

namespace kelvo {
namespace {

constexpr char kDescription[] =
    "kelvo: encipher and decipher .klv containers, byte for byte as the DOS programs wrote "
    "them.\n\n"
    "The cipher is a legacy design kept for old containers; it is not modern cryptography.\n"
    "It has no salt and no authentication: two containers of one password share one key\n"
    "stream, so the XOR of two containers reveals the XOR of their texts; the checksum does\n"
    "not notice reordered bytes; a short password falls to a search in minutes. For new\n"
    "secrets use age or gpg --symmetric.\n";

constexpr char kFooter[] = R"(examples:
  kelvo encipher --password-file key.txt report.txt        writes report.txt.klv
  kelvo decipher --password-fd 3 report.txt.klv 3<key.txt   writes the stored name
  kelvo decipher --password-env KEY -r archive/             every .klv beneath archive/
  kelvo encipher --wipe --password-file key.txt *.txt       wipes each .txt once enciphered
  kelvo encipher --name notes.txt - < notes.txt > n.klv      filter mode
  kelvo verify --password-file key.txt *.klv
  kelvo info --json *.klv

The password comes from --password-file, --password-fd, --password-env or the terminal
(asked twice when enciphering, unless --once); never from the command line, where other
users could read it. It is read once for all the files of a call.

Several files are worked on at once (--jobs), each reported on its own line in the order
given. An output name (-o OUT, or IN OUT while OUT does not exist) is for one input.

The inputs are kept (--keep). --delete deletes each input once its output is safely on
disk, and never after a failure; --zero overwrites it with zeros first, --wipe in seven
passes. Refused: standard input, output to standard output, symbolic links, and HiSec
containers (nothing confirms their password, so a wrong one would destroy the text). Kept,
with a warning: an input that changed after it was read, or has other hard links (--zero,
--wipe; --delete removes only its name).
Overwriting cannot reach copies that journaling or copy-on-write file systems, SSDs,
snapshots or backups keep.

exit codes (with several files: 0 when all succeeded, else the code of the first file
that failed, in the order given):
  0  success
  1  usage: bad arguments, a refused combination, or input and output the same file
  2  a file cannot be read, created or written (missing, not a regular file, full disk,
     a stored name that is not a plain file name), or an input asked to be deleted or
     overwritten cannot be (its output is written)
  3  not a container: no "Klv" signature, shorter than a header, unknown environment code
  4  wrong password
  5  changed container: checksum differs or the container is truncated; nothing written
  6  the output exists (use --force)
  7  --env names another arithmetic than the container's environment code
  8  password refused: empty, unreadable, or one the key schedule cannot take
On SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGALRM or another signal that ends it, kelvo removes
the output it was writing and ends by that signal (a shell reports 128 + its number); a
closed pipe or a file-size limit is a write error (2).)";

// The commands and the options they parse into; they refer to each other, so they stay put.
struct Commands {
  CLI::App app{kDescription, "kelvo"};
  EncipherOptions encipher;
  DecipherOptions decipher, verify;
  InfoOptions info;
  std::string x87;

  Commands() {
    app.footer(kFooter);
    app.require_subcommand(1);
    app.add_option("--x87", x87,
                   "x87 arithmetic: native (this processor's own unit) or model (software, "
                   "correctly rounded); default: KELVO_X87, else native where there is one")
        ->check(CLI::IsMember({"native", "model"}));
    AddEncipherCommand(app, encipher);
    AddDecipherCommand(app, decipher);
    AddVerifyCommand(app, verify);
    AddInfoCommand(app, info);
  }
  Commands(const Commands&) = delete;
  Commands& operator=(const Commands&) = delete;
};

bool KnownOption(const CLI::App& command, std::string_view word) {
  if (word.starts_with("--")) {
    return command.get_option_no_throw(std::string(word.substr(0, word.find('=')))) != nullptr;
  }
  // A cluster of short flags, "-qv"; a value glued on ("-oOUT") is not told apart.
  for (char letter : word.substr(1)) {
    if (command.get_option_no_throw(std::string("-") + letter) == nullptr) return false;
  }
  return true;
}

// A word that looks like an option but is none is most likely a file named like one.
std::string HintFor(const CLI::App& app, int argc, const char* const* argv) {
  const std::vector<CLI::App*> chosen = app.get_subcommands();
  for (int i = 2; i < argc && chosen.size() == 1; ++i) {
    const std::string_view word = argv[i];
    if (word == "--") break;
    if (word.size() > 1 && word[0] == '-' && !KnownOption(*chosen[0], word)) {
      const std::string shown = Printable(word);
      return "'" + shown + "' is no option; for a file of that name put -- before it, or write ./" +
             shown;
    }
  }
  return "see 'kelvo --help'";
}

std::optional<int> Parse(Commands& commands, int argc, const char* const* argv,
                         std::ostream& out, std::ostream& err) {
  CLI::App& app = commands.app;
  if (argc <= 1) {
    err << app.help() << "\n";
    return static_cast<int>(ExitCode::kUsage);
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    out << app.help() << "\n";
    return 0;
  } catch (const CLI::CallForAllHelp&) {
    out << app.help("", CLI::AppFormatMode::All) << "\n";
    return 0;
  } catch (const CLI::ParseError& error) {
    std::string message = error.what();
    // CLI11 capitalises its messages; our voice does not, but names like "IN" stay.
    if (message.size() > 1 && std::islower(static_cast<unsigned char>(message[1]))) {
      message[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(message[0])));
    }
    err << "kelvo: " << message << "\n"
        << "kelvo: hint: " << HintFor(app, argc, argv) << "\n";
    return static_cast<int>(ExitCode::kUsage);
  }
  return std::nullopt;
}

// --x87, else KELVO_X87; what is wrong with the choice, if anything.
std::optional<std::string> ChooseX87(const std::string& option) {
  if (option.empty()) return X87VariableProblem();
  const X87Implementation asked = *ParseX87Implementation(option);
  if (asked == X87Implementation::kNative && !NativeX87Available()) {
    return "--x87 native: this processor has no x87 unit with fisttp; use --x87 model";
  }
  UseX87(asked);
  return std::nullopt;
}

}  // namespace

std::optional<int> ParseKelvo(int argc, const char* const* argv, std::ostream& out,
                              std::ostream& err) {
  Commands commands;
  return Parse(commands, argc, argv, out, err);
}

int RunKelvo(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  Commands commands;
  if (const std::optional<int> end = Parse(commands, argc, argv, out, err)) return *end;
  CLI::App& app = commands.app;
  EncipherOptions& encipher = commands.encipher;
  DecipherOptions &decipher = commands.decipher, &verify = commands.verify;
  const InfoOptions& info = commands.info;

  if (const std::optional<std::string> refused = ChooseX87(commands.x87)) {
    err << "kelvo: " << *refused << "\n";
    return static_cast<int>(ExitCode::kUsage);
  }
  DisableCoreDumps();
  const BatchOptions& batch = app.got_subcommand("encipher")   ? encipher.batch
                              : app.got_subcommand("decipher") ? decipher.batch
                                                               : verify.batch;
  // The bar only where a person watches: our own standard error, on a terminal.
  const bool meter = &err == &std::cerr && isatty(STDERR_FILENO);
  StatusOutput status(err, batch.quiet, meter);
  ExitCode code;
  if (app.got_subcommand("encipher")) {
    code = RunEncipher(encipher, status);
  } else if (app.got_subcommand("decipher")) {
    code = RunDecipher(decipher, status);
  } else if (app.got_subcommand("verify")) {
    code = RunDecipher(verify, status);
  } else {
    code = RunInfo(info, out, status);
  }
  return static_cast<int>(code);
}

}  // namespace kelvo
