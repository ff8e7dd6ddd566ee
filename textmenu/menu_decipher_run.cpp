#include <algorithm>
#include <array>

#include "cipher/environment_code.h"
#include "container/container_stream.h"
#include "container/password_opening.h"
#include "platform/code_page.h"
#include "platform/input_file.h"
#include "platform/output_file.h"
#include "platform/paths.h"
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

// The stored name beside the container, padding and all, as DecipheredName keeps it.
std::string OutputName(const std::string& enciphered_name, const StoredNameField& stored_name) {
  std::string name = JoinDirectoryPart(
      DirectoryPart(enciphered_name),
      std::string_view(reinterpret_cast<const char*>(stored_name.data()), stored_name.size()));
  name.resize(std::min(name.size(), kMaxNameLength));
  return name;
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
  std::array<uint8_t, layout::kPlainHeaderLength> plain_header{};
  const Outcome<size_t> got = container->Read(plain_header);
  if (!got) {
    ShowRunFailure(console, kOwnFailureColumn, msg.MsgFileError);
    return;
  }
  const uint8_t own_code = key->environment_code();
  if (plain_header[layout::kEnvironmentCodeOffset] != own_code &&
      !EnvironmentWarningContinues(menu, plain_header[layout::kEnvironmentCodeOffset], own_code)) {
    return;
  }
  // A signature byte beyond the end of the file differs as well as a wrong one.
  const bool signature_ok = *got >= layout::kSignatureOffset + layout::kSignature.size() &&
                            std::equal(layout::kSignature.begin(), layout::kSignature.end(),
                                       plain_header.begin() + layout::kSignatureOffset);
  if (!signature_ok && !NotContainerWarningContinues(menu)) return;
  if (*got < plain_header.size()) {
    ShowRunFailure(console, kOwnFailureColumn, msg.MsgTruncated);
    return;
  }
  const PlainHeader header = ParsePlainHeader(plain_header);
  menu.names.DecipheredName = OutputName(menu.names.EncipheredName, header.stored_name);

  std::array<uint8_t, layout::kCheckBytesLength> check_bytes{};
  const std::span<uint8_t> checks(check_bytes.data(), header.CheckBytesLength());
  const Outcome<size_t> checks_got = container->Read(checks);
  if (!checks_got) {
    ShowRunFailure(console, kOwnFailureColumn, msg.MsgFileError);
    return;
  }
  if (*checks_got < checks.size()) {
    ShowRunFailure(console, kOwnFailureColumn, msg.MsgTruncated);
    return;
  }
  // A wrong password deciphers nothing and creates nothing.
  OpenedContainerKey opened =
      OpenWithPassword(*key, header, checks, [&container] { return container->RereadFrom(0); });
  RunResult result = RunResult::kPasswordWrong;
  if (opened.reader.verdict().password_ok) {
    const std::optional<RunResult> written =
        DecipherIntoFile(menu, opened.reader, *container, header);
    if (!written) return;
    result = *written;
  }
  ShowResult(menu, result);
}

}  // namespace kelvo
