#include "container/container_stream.h"
#include "platform/code_page.h"
#include "platform/input_file.h"
#include "platform/output_file.h"
#include "platform/paths.h"
#include "textmenu/menu_run_support.h"
#include "textmenu/menu_runs.h"

namespace kelvo {
namespace {

void ShowHeading(MenuContext& menu) {
  menu.console.ClrScr();
  ShowNameLine(menu.console, 9, menu.messages().MsgEncHead, menu.names.OriginalName, ",");
  ShowNameLine(menu.console, 10, menu.messages().MsgEncTarget, menu.names.EncipheredName, ".");
}

// The high-security question, on the row below the password; true for HiSec.
bool AskHiSec(MenuContext& menu) {
  Console& console = menu.console;
  console.GotoXY(15, console.WhereY() + 1);
  console.TextColor(kWhite);
  console.Write(menu.messages().MsgHiSecQuestion);
  const char answer = ReadEitherKey(console, menu.edition().HiSecKey, kNoKey);
  console.WriteLn(std::string(1, answer));
  return answer == menu.edition().HiSecKey;
}

}  // namespace

void MenuEncipherRun(MenuContext& menu) {
  Console& console = menu.console;
  const MessageSet& msg = menu.messages();
  ShowHeading(menu);
  const std::optional<CipherKey> key = MenuPasswordPrompt(menu);
  if (!key) return;
  const bool hisec = AskHiSec(menu);
  ShowWorkingLine(console, msg.MsgEncWorking);

  const std::string original = Cp437ToUtf8(menu.names.OriginalName);
  const std::string enciphered = Cp437ToUtf8(menu.names.EncipheredName);
  Outcome<InputFile> input = InputFile::Open(original);
  // An empty target would only fail once the whole pass is done: it is an open error at once.
  if (!input || enciphered.empty()) {
    ShowRunFailure(console, kEncipherOpenErrorColumn, msg.MsgEncOpenError);
    return;
  }
  // Creating the container must never empty the file about to be read.
  if (IsSameFile(original, enciphered)) {
    ShowRunFailure(console, kOwnFailureColumn, msg.MsgSameFile);
    return;
  }
  Outcome<OutputFile> output = OutputFile::Create(enciphered, true);
  if (!output) {
    ShowRunFailure(console, kEncipherOpenErrorColumn, msg.MsgEncOpenError);
    return;
  }

  ContainerWriter writer(*key, hisec, MakeStoredName(NamePart(menu.names.OriginalName)));
  menu.progress.Reset();
  ProgressSource plain(*input, menu.progress, console);
  // Until the commit the bytes sit in a temporary file: a failure leaves an existing
  // container as it was.
  if (!WriteContainer(writer, plain, *output) || !output->Commit()) {
    output->Discard();  // before the message waits for its key
    ShowRunFailure(console, kOwnFailureColumn, msg.MsgFileError);
  }
}

}  // namespace kelvo
