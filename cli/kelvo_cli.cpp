#include "cli/kelvo_cli.h"

#include <CLI/CLI.hpp>

#include "cli/decipher_command.h"
#include "cli/encipher_command.h"
#include "cli/info_command.h"
#include "platform/secret.h"

namespace kelvo {
namespace {

constexpr char kDescription[] =
    "kelvo: encipher and decipher .klv containers, byte for byte as the DOS programs wrote "
    "them.\nThe cipher is a legacy design kept for old containers; it is not modern "
    "cryptography.";

constexpr char kFooter[] = R"(examples:
  kelvo encipher --password-file key.txt report.txt        writes report.txt.klv
  kelvo decipher --password-fd 3 report.txt.klv 3<key.txt   writes the stored name
  kelvo info report.txt.klv

The password comes from --password-file, --password-fd or the terminal (asked twice
when enciphering); never from the command line, where other users could read it.

exit codes:
  0  success
  1  usage: bad arguments, or input and output the same file
  2  a file cannot be read, created or written (missing, not a regular file, full disk,
     a stored name that is not a plain file name)
  3  not a container: no "Klv" signature, shorter than a header, unknown environment code
  4  wrong password
  5  changed container: checksum differs or the container is truncated; nothing written
  6  the output exists (use --force)
  7  --env names another arithmetic than the container's environment code
  8  password refused: empty, unreadable, or one the key schedule cannot take)";

void Report(const CommandResult& result, std::ostream& err) {
  for (const std::string& note : result.notes) err << "kelvo: note: " << note << "\n";
  if (result.ok()) return;
  err << "kelvo: " << result.message << "\n";
  if (!result.hint.empty()) err << "kelvo: hint: " << result.hint << "\n";
}

}  // namespace

int RunKelvo(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  CLI::App app(kDescription, "kelvo");
  app.footer(kFooter);
  app.require_subcommand(1);
  EncipherOptions encipher;
  DecipherOptions decipher;
  InfoOptions info;
  AddEncipherCommand(app, encipher);
  AddDecipherCommand(app, decipher);
  AddInfoCommand(app, info);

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
        << "kelvo: hint: see 'kelvo --help'\n";
    return static_cast<int>(ExitCode::kUsage);
  }

  DisableCoreDumps();
  CommandResult result;
  if (app.got_subcommand("encipher")) {
    result = RunEncipher(encipher);
  } else if (app.got_subcommand("decipher")) {
    result = RunDecipher(decipher);
  } else {
    result = RunInfo(info, out);
  }
  Report(result, err);
  return static_cast<int>(result.code);
}

}  // namespace kelvo
