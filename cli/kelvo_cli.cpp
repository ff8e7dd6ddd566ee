/*
 * Turns a command line into one command run and an exit code. Parsing fills one options object per
 * command. Along the way it answers help, version and usage errors itself, and yields no code only
 * when there is a command to run; the run then sets up status output and hands the options to that
 * command. Words before the command are checked ahead of CLI11's own parse, so that a mistyped
 * command gets a hint of ours. The x87 choice is made after the parse and before the version text
 * or a command can depend on it.
 */
#include "cli/kelvo_cli.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>
#include <optional>

#include "cipher/x87/x87_choice.h"
#include "cli/decipher_command.h"
#include "cli/encipher_command.h"
#include "cli/help_formatter.h"
#include "cli/info_command.h"
#include "cli/nearest_option.h"
#include "cli/nearest_word.h"
#include "cli/option_checks.h"
#include "cli/progress_terminal.h"
#include "cli/rekey_command.h"
#include "cli/short_usage.h"
#include "cli/status_output.h"
#include "cli/usage_message.h"
#include "cli/version_text.h"
#include "platform/os/descriptor_stream.h"
#include "platform/os/secret.h"
#include "platform/os/system_failure.h"

namespace kelvo {
namespace {

// Two paragraphs; the help formatter fills them to the terminal's 80 columns.
constexpr char kDescription[] =
    "kelvo: encipher and decipher .klv containers, byte for byte as the DOS programs wrote "
    "them.\n\n"
    "The cipher is a legacy design kept for old containers; it is not modern cryptography. "
    "It has no salt and no authentication: two containers of one password share one key "
    "stream, so the XOR of two containers reveals the XOR of their texts; the checksum does "
    "not notice reordered bytes; a short password falls to a search in minutes. For new "
    "secrets use age or gpg --symmetric.\n";

// Laid out by hand within 80 columns, as a newcomer's terminal shows it.
constexpr char kFooter[] = R"(examples:
  kelvo encipher --password-file key report.txt        writes report.txt.klv
  kelvo decipher --password-fd 3 report.txt.klv 3<key  writes report.txt
  kelvo decipher --password-env KEY -r archive/        every .klv under archive/
  kelvo decipher --password-file key -o a.txt old.klv  writes a.txt
  kelvo encipher --wipe --password-file key *.txt      wipes each .txt when done
  kelvo encipher --name notes.txt < notes.txt > n.klv  filter mode, both ways
  kelvo decipher --password-file key < n.klv > notes.txt
  kelvo verify --password-file key *.klv
  kelvo rekey --password-file old --new-password-file new *.klv
  kelvo encipher --keyref old.klv --password-file key *.txt
  kelvo info --json *.klv

The password comes from --password-file, --password-fd, --password-env or the
terminal (asked twice when enciphering, unless --once or --keyref); never from
the command line, where other users could read it. It is read once for all the
files of a call. rekey takes the new password from --new-password-file,
--new-password-fd, --new-password-env or the terminal (asked twice).

The files named are always inputs; with none (or "-") standard input is read
and standard output written. Several files are worked on at once (--jobs),
each reported on its own line in the order given. An output name (-o OUT) is
for one input.

The inputs are kept (--keep). --delete deletes each input once its output is
safely on disk, and never after a failure; --zero overwrites it with zeros
first, --wipe in seven passes. Refused: standard input, output to standard
output, symbolic links, and HiSec containers (nothing confirms their password,
so a wrong one would destroy the text). Kept, with a warning: an input that
changed after it was read, or has other hard links (--zero, --wipe; --delete
removes only its name).
Overwriting cannot reach copies that journaling or copy-on-write file systems,
SSDs, snapshots or backups keep.

exit codes (with several files: 0 when all succeeded, else the code of the
first file that failed, in the order given):
  0  success
  1  usage: bad arguments, a refused combination, or an output that is a file
     the call reads (an input or the password file)
  2  a file cannot be read, created or written (missing, not a regular file,
     full disk, a stored name that is not a plain file name, a directory that
     cannot be flushed), or an input asked to be deleted or overwritten cannot
     be (its output is written)
  3  not a container: no "Klv" signature, shorter than a header, unknown
     environment code
  4  wrong password
  5  changed container: checksum differs or container truncated; nothing written
  6  the output exists (use --force), or another input or program takes its
     name first
  7  --env names another arithmetic than the container's environment code
  8  password refused: empty, unreadable, or one the key schedule cannot take
On SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGALRM or another signal that ends it,
kelvo removes the output it was writing, and an input whose disposal it cuts
short (its output is on disk), and ends by that signal (a shell reports
128 + its number), also after its last output; a closed pipe or a file-size
limit is a write error (2).)";

// The commands and the options they parse into; they refer to each other, so they stay put.
struct Commands {
  CLI::App app{kDescription, "kelvo"};
  EncipherOptions encipher;
  // verify has its own set of options but the type of decipher, since RunDecipher serves both
  // commands.
  DecipherOptions decipher, verify;
  RekeyOptions rekey;
  InfoOptions info;
  // Empty means the option was not given, and ChooseX87 then looks at the environment variable
  // instead.
  std::string x87;
  std::string x87_bits;
  bool version = false;

  Commands() {
    UseKelvoHelp(app);
    app.footer(kFooter);
    // Our own flag, not CLI11's: the text depends on --x87, which is known only after parsing.
    app.add_flag("--version", version,
                 "show the version, the x87 arithmetic in use and the last bits it writes");
    // None is allowed so that --version works alone and Parse can word the missing command itself.
    // At most one is allowed, which lets RunKelvo treat its last branch as info.
    app.require_subcommand(0, 1);
    // ChooseX87 dereferences the parsed value without a test, so a word added to this list must
    // also be one ParseX87Implementation accepts. The same goes for --x87-bits and
    // ParseX87LastBits.
    app.add_option("--x87", x87,
                   "x87 arithmetic: native (this processor's own unit) or model (software); "
                   "default: KELVO_X87, else native where there is one")
        ->type_name("KIND")
        ->check(OneOf({"native", "model"}));
    app.add_option("--x87-bits", x87_bits,
                   "last bits x87 keys are written with: rounded (the same on every processor) "
                   "or unit (this unit's own); default: KELVO_X87_BITS, else rounded")
        ->type_name("BITS")
        ->check(OneOf({"rounded", "unit"}));
    AddEncipherCommand(app, encipher);
    AddDecipherCommand(app, decipher);
    AddVerifyCommand(app, verify);
    AddRekeyCommand(app, rekey);
    AddInfoCommand(app, info);
    // The empty filter lists every command added, whereas get_subcommands() without an argument
    // gives those the parse met. This has to come after the last Add call, or a command added
    // later would miss the group.
    for (CLI::App* command : app.get_subcommands({})) command->group("Commands");
  }
  // The app's options write into the fields of this very object, so the app of a copy would parse
  // into the original.
  Commands(const Commands&) = delete;
  Commands& operator=(const Commands&) = delete;
};

// The word must begin with '-': substr(1) throws on an empty one. A long option is looked up
// without its value, "--jobs=4" as "--jobs"; a cluster is known only if each letter is, so "-qv"
// needs both "-q" and "-v".
bool KnownOption(const CLI::App& command, std::string_view word) {
  if (word.starts_with("--")) {
    return command.get_option_no_throw(std::string(word.substr(0, word.find('=')))) != nullptr;
  }
  // A cluster of short flags, "-qv"; a value glued on ("-oOUT") is not told apart.
  for (char letter : word.substr(1)) {
    if (command.get_option_no_throw(std::string("-") + letter) == nullptr) return false;
  }
  // A lone "-", which stands for standard input, has no letters to fail on and so counts as known.
  return true;
}

// "--jobs" or "-j" alone, whose value is the next word.
bool TakesSeparateValue(const CLI::App& command, std::string_view word) {
  // "--jobs" and "-j" pass; "--jobs=4" and "-j4" carry their value with them, so the word after
  // those is to be looked at for itself.
  const bool alone = word.starts_with("--") ? word.find('=') == std::string_view::npos
                                            : word.size() == 2 && word[0] == '-';
  if (!alone) return false;
  const CLI::Option* option = command.get_option_no_throw(std::string(word));
  // A flag expects no value, so its minimum is 0 and the next word is not skipped.
  return option != nullptr && option->get_expected_min() > 0;
}

// A word that looks like an option but is none: a typing slip, one of kelvo's own options
// after the command, or else most likely a file named like an option.
std::string UnknownOptionHint(const CLI::App& app, const CLI::App& command, std::string_view word) {
  // The command's own options are tried first, so a slip that is near one of them gets that
  // suggestion even when the word is also an option of kelvo itself.
  if (const std::optional<std::string> nearest = NearestOption(command, word)) {
    return DidYouMean(*nearest);
  }
  if (KnownOption(app, word))
    return Quoted(word) + " is kelvo's own option: put it before the command";
  const std::string shown = Printable(word);
  return "'" + shown + "' is no option; for a file of that name put -- before it, or write ./" +
         shown;
}

// Walks the arguments again after a failed parse to find the first word that is no option of the
// chosen command. With "encipher --jobs -3 --forc", "--jobs" is known and takes a value, so "-3"
// is stepped over and the hint is about "--forc". If the parse reached no command, or each option
// is known, the general hint is left.
std::string HintFor(const CLI::App& app, int argc, const char* const* argv) {
  const std::vector<CLI::App*> chosen = app.get_subcommands();
  for (int i = 2; i < argc && chosen.size() == 1; ++i) {
    const std::string_view word = argv[i];
    // After "--" come file names, which may begin with '-' without being options.
    if (word == "--") break;
    if (word.size() > 1 && word[0] == '-' && !KnownOption(*chosen[0], word)) {
      return UnknownOptionHint(app, *chosen[0], word);
    }
    // An option's value is no option, whatever it looks like ("--jobs -3").
    if (TakesSeparateValue(*chosen[0], word)) ++i;
  }
  return "see 'kelvo --help'";
}

// In the order the commands were added, whether or not the command line names them;
// RefuseUnknownCommand calls it before anything is parsed.
std::vector<std::string> CommandNames(const CLI::App& app) {
  std::vector<std::string> names;
  for (const CLI::App* command : app.get_subcommands({})) names.push_back(command->get_name());
  return names;
}

// An option where a command should be: a command's option given too early ("--force"), a
// command written as an option ("--verify"), or one of kelvo's own mistyped ("--verison").
std::string OptionBeforeCommandHint(const CLI::App& app, std::string_view word) {
  const std::string too_early = std::string("a command comes first: ") + kSynopsis;
  // Exact matches over all the commands come before the nearest spelling, so a correct option in
  // the wrong place is not mistaken for a slip in one of kelvo's own.
  for (const CLI::App* command : app.get_subcommands({})) {
    if (KnownOption(*command, word)) return too_early;
    if (OptionName(word) == command->get_name()) return DidYouMean(command->get_name());
  }
  const std::optional<std::string> nearest = NearestOption(app, word);
  return nearest ? DidYouMean(*nearest) : too_early;
}

// After kelvo's own options (--x87 KIND, --x87-bits BITS, --help, --version) comes a command.
std::optional<CommandResult> RefuseUnknownCommand(const CLI::App& app, int argc,
                                                  const char* const* argv) {
  // Steps over kelvo's own options and their values: in "kelvo --x87 model encipher" first goes
  // from 1 to 3, while "--x87=model" is one word and moves it by 1 only. It stops at the first
  // word that is no such option, which must then be a command.
  int first = 1;
  while (first < argc && argv[first][0] == '-' && KnownOption(app, argv[first])) {
    first += TakesSeparateValue(app, argv[first]) ? 2 : 1;
  }
  // No word is left, or the last option lacks its value: "kelvo --x87" takes first to 3 with argc
  // 2. Neither is an unknown command, so the parser and the later checks in Parse deal with it.
  if (first >= argc) return std::nullopt;
  const std::string_view word = argv[first];
  const std::vector<std::string> commands = CommandNames(app);
  if (std::find(commands.begin(), commands.end(), word) != commands.end()) return std::nullopt;
  const std::string shown = Quoted(word);
  if (word.starts_with('-')) {
    return CommandResult::Fail(ExitCode::kUsage, "unknown option " + shown,
                               OptionBeforeCommandHint(app, word));
  }
  // With no command near enough to suggest, the hint lists them all.
  const std::optional<std::string> nearest = NearestWord(word, commands);
  return CommandResult::Fail(ExitCode::kUsage, "unknown command " + shown,
                             nearest ? DidYouMean(*nearest) : CommandList(app));
}

// --x87 and --x87-bits, else KELVO_X87 and KELVO_X87_BITS; what is wrong with the choice, if
// anything. An option overrules its variable, whatever the variable holds.
std::optional<std::string> ChooseX87(const std::string& implementation, const std::string& bits) {
  // The unit is tested before the choice takes effect, so a kind this processor cannot run is
  // refused here, with the way out in the message, and not in the middle of a file.
  if (!implementation.empty()) {
    const X87Implementation asked = *ParseX87Implementation(implementation);
    if (const std::optional<X87VariableFault> fault = UnusableHere(asked)) {
      return *fault == X87VariableFault::kNoUnit
                 ? "--x87 native: this processor has no x87 unit; use --x87 model"
                 : "--x87 native: this processor's x87 unit lacks fisttp; use --x87 model";
    }
    UseX87(asked);
  }
  if (!bits.empty()) {
    const X87LastBits asked = *ParseX87LastBits(bits);
    if (UnusableHere(asked)) {
      return "--x87-bits unit: this processor has no x87 unit; use --x87-bits rounded";
    }
    WriteX87LastBits(asked);
  }
  // The variables come after both options, so a bad option is reported first. Each is looked at
  // only if its own option is absent: --x87 model silences a bad KELVO_X87, but a bad
  // KELVO_X87_BITS is still reported.
  if (implementation.empty()) {
    if (auto problem = X87VariableProblem(X87Variable::kImplementation)) return problem;
  }
  if (bits.empty()) return X87VariableProblem(X87Variable::kLastBits);
  return std::nullopt;
}

// Returns the exit code it stands for, so that a caller can report and end in one statement.
int UsageError(const std::string& message, const std::string& hint, std::ostream& err) {
  err << "kelvo: " << message << "\n"
      << "kelvo: hint: " << hint << "\n";
  return static_cast<int>(ExitCode::kUsage);
}

// Gives the exit code when the call ends here, std::nullopt when exactly one command is parsed and
// ready to run. Help and version go to `out` with code 0; all else that ends here goes to `err`
// with the usage code.
std::optional<int> Parse(Commands& commands, int argc, const char* const* argv, std::ostream& out,
                         std::ostream& err) {
  CLI::App& app = commands.app;
  if (argc <= 1) {
    err << ShortUsage(app);
    return static_cast<int>(ExitCode::kUsage);
  }
  // Must precede app.parse, whose own error for an unknown first word would get neither the
  // suggestion nor the list of commands.
  if (const std::optional<CommandResult> refused = RefuseUnknownCommand(app, argc, argv)) {
    return UsageError(Printable(refused->message), refused->hint, err);
  }
  try {
    // CLI11 reports a request for help by throwing, and those exceptions derive from ParseError.
    // Their handlers must stay ahead of the general one, or --help would end as a usage error.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    out << app.help() << "\n";
    return 0;
  } catch (const CLI::CallForAllHelp&) {
    out << app.help("", CLI::AppFormatMode::All) << "\n";
    return 0;
  } catch (const CLI::ParseError& error) {
    return UsageError(Printable(UsageMessage(error)), HintFor(app, argc, argv), err);
  }
  // Ahead of --version too, so an unusable choice ends with code 1 and no version text is printed
  // for it.
  if (const std::optional<std::string> refused = ChooseX87(commands.x87, commands.x87_bits)) {
    err << "kelvo: " << *refused << "\n";
    return static_cast<int>(ExitCode::kUsage);
  }
  if (commands.version) {
    out << KelvoVersionText();
    return 0;
  }
  // Reached by a call with options of kelvo alone, such as "kelvo --x87 model", which the parser
  // lets through.
  if (app.get_subcommands().empty()) {
    return UsageError("no command given", CommandList(app), err);
  }
  return std::nullopt;
}

}  // namespace

// The parsed options are dropped on return, but a valid x87 choice has been applied by then, as in
// a real run.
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
  InfoOptions& info = commands.info;

  // Done before any command runs, since the commands read passwords and hold keys that a core dump
  // would write to disk.
  DisableCoreDumps();
  // info has no batch options. It falls through to those of verify, which the parse left at their
  // defaults, so its status output is not quiet.
  const BatchOptions& batch = app.got_subcommand("encipher")   ? encipher.batch
                              : app.got_subcommand("decipher") ? decipher.batch
                              : app.got_subcommand("rekey")    ? commands.rekey.batch
                                                               : verify.batch;
  // The bar only where a person watches: our own standard error, on a terminal that can take it.
  const bool meter = &err == &std::cerr && ProgressTerminal(kStandardError);
  // A caller that passes a stream other than std::cerr gets no bar, even when standard error is a
  // terminal.
  StatusOutput status(err, batch.quiet, meter ? std::optional<int>(kStandardError) : std::nullopt);
  ExitCode code;
  if (app.got_subcommand("encipher")) {
    code = RunEncipher(encipher, status);
  } else if (app.got_subcommand("decipher")) {
    code = RunDecipher(decipher, status);
  } else if (app.got_subcommand("verify")) {
    code = RunDecipher(verify, status);
  } else if (app.got_subcommand("rekey")) {
    code = RunRekey(commands.rekey, status);
  } else {
    // Only info is left: Parse has returned for a call without a command.
    code = RunInfo(info, out, status);
  }
  return static_cast<int>(code);
}

}  // namespace kelvo
