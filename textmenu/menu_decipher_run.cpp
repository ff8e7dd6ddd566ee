#include <algorithm>

#include "cipher/environment_code.h"
#include "container/container_opening.h"
#include "container/container_stream.h"
#include "platform/os/code_page.h"
#include "platform/os/input_file.h"
#include "platform/os/output_file.h"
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

// The failure an opening ended in, shown; a warning answered no ends it silently. A header
// read whole names the output even so.
void ShowOpeningFailure(MenuContext& menu, const OpeningFailure& failure) {
  if (failure.header) {
    menu.names.DecipheredName = OutputName(menu.names.EncipheredName, failure.header->stored_name);
  }
  const MessageSet& msg = menu.messages();
  if (failure.fault == OpeningFault::kUnreadable) {
    ShowRunFailure(menu.console, kOwnFailureColumn, msg.MsgFileError);
  } else if (failure.fault == OpeningFault::kEndsInHeader) {
    ShowRunFailure(menu.console, kOwnFailureColumn, msg.MsgTruncated);
  }
}

// Creates DecipheredName and fills it; nullopt when a failure was shown instead. The output
// appears only complete: a failed run leaves an existing file of that name as it was.
std::optional<RunResult> DecipherIntoFile(MenuContext& menu, ContainerReader& reader,
                                          InputFile& container, const PlainHeader& header) {
  Console& console = menu.console;
  const MessageSet& msg = menu.messages();
  if (!StoredNameToCreate(header.stored_name)) {
    ShowRunFailure(console, kOwnFailureColumn, msg.MsgBadStoredName);
    return std::nullopt;
  }
  const std::string target = Cp437ToUtf8(menu.names.DecipheredFileName());
  if (IsSameFile(container.path(), target)) {
    ShowRunFailure(console, kOwnFailureColumn, msg.MsgSameFile);
    return std::nullopt;
  }
  Outcome<OutputFile> output = OutputFile::Create(target, true);
  if (!output) {
    ShowRunFailure(console, kDecTargetErrorColumn, msg.MsgDecTargetError);
    return std::nullopt;
  }
  ProgressSink plain(*output, menu.progress, console);
  const Outcome<PayloadResult> payload = DecipherPayload(reader, container, plain);
  if (!payload || payload->truncated) {
    output->Discard();  // before the message waits for its key
    ShowRunFailure(console, kOwnFailureColumn, payload ? msg.MsgTruncated : msg.MsgFileError);
    return std::nullopt;
  }
  // A changed container keeps its output too: the user is told so.
  if (!output->Commit()) {
    ShowRunFailure(console, kOwnFailureColumn, msg.MsgFileError);
    return std::nullopt;
  }
  return reader.verdict().sum_ok ? RunResult::kDone : RunResult::kSumDiffers;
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
  Outcome<OpenedContainer, OpeningFailure> opened =
      OpenContainer(*container, choice, [&container] { return container->RereadFrom(0); });
  if (!opened) {
    ShowOpeningFailure(menu, opened.failure());
    return;
  }
  const PlainHeader& header = opened->header;
  menu.names.DecipheredName = OutputName(menu.names.EncipheredName, header.stored_name);
  // A wrong password deciphers nothing and creates nothing.
  RunResult result = RunResult::kPasswordWrong;
  if (opened->key.reader.verdict().password_ok) {
    const std::optional<RunResult> written =
        DecipherIntoFile(menu, opened->key.reader, *container, header);
    if (!written) return;
    result = *written;
  }
  ShowResult(menu, result);
}

}  // namespace kelvo
