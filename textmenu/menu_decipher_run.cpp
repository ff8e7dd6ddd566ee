#include <algorithm>

#include "cipher/environment_code.h"
#include "container/container_opening.h"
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

// 0 done, 1 checksum differs, 2 password wrong.
enum class RunResult { kDone = 0, kSumDiffers = 1, kPasswordWrong = 2 };

constexpr int kWarningColumn = 10;
constexpr int kWarningTopRow = 19;
constexpr int kWarningRows = 6;

void ShowHeading(MenuContext& menu) {
  menu.console.ClrScr();
  ShowNameLine(menu.console, 9, menu.messages().MsgDecHead, menu.names.EncipheredName, ".");
}

// Asks at the cursor, then blanks the warning rows; true to go on.
bool AbortOrContinue(MenuContext& menu) {
  Console& console = menu.console;
  console.Write(menu.messages().MsgAbortOrContinue);
  const char answer = ReadEitherKey(console, kAbortKey, menu.edition().ContinueKey);
  console.GotoXY(kWarningColumn, kWarningTopRow);
  for (int i = 0; i < kWarningRows; ++i) console.WriteLn(menu.messages().MsgBlankLine);
  return answer == menu.edition().ContinueKey;
}

bool EnvironmentWarningContinues(MenuContext& menu, uint8_t stored_code, uint8_t own_code) {
  Console& console = menu.console;
  const MessageSet& msg = menu.messages();
  const VersionTextForm form = menu.edition().version_form;
  console.GotoXY(kWarningColumn, kWarningTopRow);
  console.TextColor(kLightMagenta);
  console.WriteLn(msg.MsgEnvWarning);
  console.WriteLn();
  console.WriteLn(VersionText(form, msg.MsgEnvLabelFile, stored_code));
  console.WriteLn(VersionText(form, msg.MsgEnvLabelOwn, own_code));
  console.WriteLn();
  return AbortOrContinue(menu);
}

bool NotContainerWarningContinues(MenuContext& menu) {
  Console& console = menu.console;
  console.GotoXY(kWarningColumn, kWarningTopRow + 1);
  console.TextColor(kLightMagenta);
  console.WriteLn(menu.messages().MsgNotContainer);
  console.WriteLn();
  return AbortOrContinue(menu);
}

// The warnings are asked below the heading; only the continue key reads on.
class MenuKeyChoice final : public WarnedKeyChoice {
 public:
  MenuKeyChoice(const CipherKey& key, MenuContext& menu) : WarnedKeyChoice(key), menu_(menu) {}

 private:
  bool ReadOtherEnvironment(uint8_t stored_code, uint8_t own_code) override {
    return EnvironmentWarningContinues(menu_, stored_code, own_code);
  }
  bool ReadWithoutSignature() override { return NotContainerWarningContinues(menu_); }

  MenuContext& menu_;
};

// The stored name beside the container, padding and all, as DecipheredName keeps it.
std::string OutputName(const std::string& enciphered_name, const StoredNameField& stored_name) {
  std::string name = JoinDirectoryPart(
      DirectoryPart(enciphered_name),
      std::string_view(reinterpret_cast<const char*>(stored_name.data()), stored_name.size()));
  name.resize(std::min(name.size(), kMaxNameLength));
  return name;
}

// The output beside the container, created once the password is known to be right; a
// changed container's output is kept, and the user told so.
class DecipherQuestions final : public RunQuestions {
 public:
  DecipherQuestions(MenuContext& menu, const InputFile& container)
      : menu_(menu), container_(container) {}

  bool ContainerOpened(const PlainHeader& header) override {
    header_ = &header;
    menu_.names.DecipheredName = OutputName(menu_.names.EncipheredName, header.stored_name);
    return true;
  }
  Outcome<std::unique_ptr<OutputTarget>> CreateTarget() override {
    const MessageSet& msg = menu_.messages();
    if (!StoredNameToCreate(header_->stored_name)) {
      return Refused(kOwnFailureColumn, msg.MsgBadStoredName);
    }
    const std::string target = Cp437ToUtf8(menu_.names.DecipheredFileName());
    if (IsSameFile(container_.path(), target)) return Refused(kOwnFailureColumn, msg.MsgSameFile);
    Outcome<std::unique_ptr<OutputTarget>> created =
        OpenOutputTarget(OutputKind::kFile, target, true, std::nullopt);
    if (!created) static_cast<void>(Refused(kDecTargetErrorColumn, msg.MsgDecTargetError));
    return created;
  }
  bool KeepChangedOutput() override { return true; }

 private:
  Failure Refused(int column, std::string_view message) {
    ShowRunFailure(menu_.console, column, message);
    return Failure{std::string(message)};
  }

  MenuContext& menu_;
  const InputFile& container_;
  const PlainHeader* header_ = nullptr;
};

// A failure that ends the run, shown; the refusals and a warning answered no were said already.
void ShowFailure(MenuContext& menu, RunEnd end) {
  const MessageSet& msg = menu.messages();
  if (end == RunEnd::kEndsInHeader || end == RunEnd::kTruncated) {
    ShowRunFailure(menu.console, kOwnFailureColumn, msg.MsgTruncated);
  } else if (end != RunEnd::kRefused && end != RunEnd::kNoTarget) {
    ShowRunFailure(menu.console, kOwnFailureColumn, msg.MsgFileError);
  }
}

void ShowResult(MenuContext& menu, RunResult result) {
  Console& console = menu.console;
  const MessageSet& msg = menu.messages();
  console.WriteLn();
  console.WriteLn();
  console.TextColor(kLightMagenta);
  switch (result) {
    case RunResult::kPasswordWrong:
      console.WriteLn(msg.MsgWrongPassword);
      break;
    case RunResult::kSumDiffers:
      console.WriteLn(msg.MsgAltered);
      break;
    case RunResult::kDone:
      console.WriteLn(msg.MsgDecDone);
      break;
  }
  console.WriteLn();
  console.Write(msg.MsgPressKey);
  console.ReadKey();
}

}  // namespace

void MenuDecipherRun(MenuContext& menu) {
  Console& console = menu.console;
  const MessageSet& msg = menu.messages();
  ShowHeading(menu);
  const std::optional<CipherKey> key = MenuPasswordPrompt(menu);
  if (!key) return;
  ShowWorkingLine(console, msg.MsgDecWorking);

  Outcome<InputFile> container = InputFile::Open(Cp437ToUtf8(menu.names.EncipheredName));
  if (!container || container->Size() == 0) {
    ShowRunFailure(console, menu.edition().dec_source_error_column, msg.MsgDecSourceError);
    return;
  }
  MenuKeyChoice choice(*key, menu);
  DecipherQuestions questions(menu, *container);
  StreamPass pass(*container, container->Size() >= kOverlapThreshold, RunPayloadProgress(menu));
  // The output appears only complete: a failed run leaves an existing file of its name as it
  // was, and is gone before the message waits for its key.
  const RunOutcome outcome = DecipherFile(choice, &*container, pass, questions);
  // A header read whole names the output even when the run ends.
  if (outcome.header) {
    menu.names.DecipheredName = OutputName(menu.names.EncipheredName, outcome.header->stored_name);
  }
  switch (outcome.end) {
    case RunEnd::kDone:
      ShowResult(menu, RunResult::kDone);
      break;
    case RunEnd::kSumDiffers:
      ShowResult(menu, RunResult::kSumDiffers);
      break;
    case RunEnd::kWrongPassword:
      ShowResult(menu, RunResult::kPasswordWrong);
      break;
    default:
      ShowFailure(menu, outcome.end);
  }
}

}  // namespace kelvo
