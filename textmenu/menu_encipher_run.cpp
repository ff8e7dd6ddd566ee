#include "container/runs/file_run.h"
#include "container/runs/overlapped_io.h"
#include "container/runs/stream_pass.h"
#include "platform/os/code_page.h"
#include "platform/os/input_file.h"
#include "platform/os/paths.h"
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

// The container replaces its target without a question, but never the file about to be read.
class EncipherQuestions final : public RunQuestions {
 public:
  EncipherQuestions(MenuContext& menu, std::string original, std::string enciphered)
      : menu_(menu), original_(std::move(original)), enciphered_(std::move(enciphered)) {}

  bool TargetCleared() override {
    if (!IsSameFile(original_, enciphered_)) return true;
    ShowRunFailure(menu_.console, kOwnFailureColumn, menu_.messages().MsgSameFile);
    return false;
  }
  Outcome<std::unique_ptr<OutputTarget>> CreateTarget() override {
    Outcome<std::unique_ptr<OutputTarget>> created =
        OpenOutputTarget(OutputKind::kFile, enciphered_, true, std::nullopt);
    if (!created) {
      ShowRunFailure(menu_.console, kEncipherOpenErrorColumn, menu_.messages().MsgEncOpenError);
    } else {
      menu_.progress.Reset();  // the run writes: its cursor starts afresh
    }
    return created;
  }

 private:
  MenuContext& menu_;
  const std::string original_;
  const std::string enciphered_;
};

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
  ContainerWriter writer(*key, hisec, MakeStoredName(NamePart(menu.names.OriginalName)));
  EncipherQuestions questions(menu, original, enciphered);
  StreamPass pass(*input, input->Size() >= kOverlapThreshold, RunPayloadProgress(menu));
  // Until the commit the bytes sit in a temporary file, gone before the message waits for its
  // key: a failure leaves an existing container as it was.
  const RunOutcome outcome = EncipherFile(writer, &*input, pass, questions);
  if (outcome.aborted()) ShowRunFailure(console, kOwnFailureColumn, msg.MsgFileError);
}

}  // namespace kelvo
