#include "fullscreen/batch_run.h"

#include <utility>

#include "fullscreen/cipher_app.h"
#include "fullscreen/exit_codes.h"
#include "fullscreen/password_entry.h"

namespace kelvo {
namespace {

// A disposal asked for that did not complete is a failed run too.
int ExitCodeOf(const RunOutcome& outcome) {
  switch (outcome.end) {
    case RunEnd::kDone:
      return outcome.disposal.complete() ? 0 : kRunFailedExitCode;
    case RunEnd::kWrongPassword:
      return kWrongPasswordExitCode;
    case RunEnd::kSumDiffers:
      return kChangedContainerExitCode;
    default:
      return kRunFailedExitCode;
  }
}

}  // namespace

int TCipherApp::RunToEnd() {
  Options& settings = options_.Settings;
  const bool refused = !settings.CommandLinePassword.empty() &&
                       !SchedulePassword(*this, std::move(settings.CommandLinePassword));
  if (settings.BatchCommand == BatchCommand::kNone) {
    Run();
    return 0;
  }
  // A password given but refused is not asked for again: the script named the wrong one.
  return refused ? kUnusablePasswordExitCode : BatchRun();
}

int TCipherApp::BatchRun() {
  // An empty entry or a mismatch just asks again; only ESC gives up.
  while (!session_.Key) {
    if (PasswordEntry(*this) == kEscapeCharacter) return kNoPasswordExitCode;
  }
  return options_.Settings.BatchCommand == BatchCommand::kEncipher ? ExitCodeOf(EncipherCommand())
                                                                   : ExitCodeOf(DecipherCommand());
}

std::string BatchEndLine(int exit_code) {
  switch (exit_code) {
    case kNoPasswordExitCode:
      return "Kein Pa\xE1wort - Programm abgebrochen.";
    case kRunFailedExitCode:
      return "Datei nicht bearbeitet oder Bearbeitung abgebrochen.";
    case kWrongPasswordExitCode:
      return "Falsches Pa\xE1wort - nichts entschl\x81sselt.";
    case kChangedContainerExitCode:
      return "Die verschl\x81sselte Datei wurde ver\x84ndert (Pr\x81"
             "fsumme falsch).";
    case kUnusablePasswordExitCode:
      return "Das Pa\xE1wort ist nicht verwendbar.";
  }
  return "";
}

std::string BoxTextLine(std::string_view text) {
  std::string line;
  bool gap = false;  // blanks or a break since the last character taken
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != ' ' && text[i] != '\r') {
      if (gap) line += ' ';
      gap = false;
      line += text[i];
      continue;
    }
    const size_t next = text.find_first_not_of(" \r", i);
    const bool hyphenated = text[i] == '\r' && line.ends_with('-') &&
                            next != std::string_view::npos && text[next] >= 'a' &&
                            text[next] <= 'z';
    if (hyphenated) line.pop_back();
    gap = !hyphenated && !line.empty();
    i = (next == std::string_view::npos ? text.size() : next) - 1;
  }
  return line;
}

}  // namespace kelvo
