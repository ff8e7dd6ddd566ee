#include <array>

#include "container/block_reader.h"
#include "container/block_writer.h"
#include "container/container_reader.h"
#include "container/disposal_blocker.h"
#include "container/password_opening.h"
#include "container/plain_sum.h"
#include "container/run_messages.h"
#include "container/runs.h"
#include "platform/code_page.h"
#include "platform/input_file.h"
#include "platform/output_file.h"
#include "platform/paths.h"

namespace kelvo {
namespace {

// The plain header as the reader takes it, the warnings asked on the way; nullopt when the
// user abandoned the run.
std::optional<PlainHeader> ReadPlainHeader(BlockReader& in, uint8_t own_code, RunScreen& screen) {
  std::array<uint8_t, layout::kPlainHeaderLength> bytes{};
  bytes[layout::kEnvironmentCodeOffset] = in.ReadByte();
  if (bytes[layout::kEnvironmentCodeOffset] != own_code &&
      screen.Message(EnvironmentMessage(bytes[layout::kEnvironmentCodeOffset], own_code)) != kAnswerOk) {
    return std::nullopt;
  }
  for (size_t i = layout::kSignatureOffset; i < bytes.size(); ++i) bytes[i] = in.ReadByte();
  const PlainHeader header = ParsePlainHeader(bytes);
  if (!header.SignatureOk() && screen.Message(SignatureMessage()) != kAnswerOk) return std::nullopt;
  return header;
}

// The byte loop: `run_length` bytes deciphered into `out`; true when ESC ended it.
bool DecipherPayloadBytes(ContainerReader& container, BlockReader& in, BlockWriter& out,
                          int64_t run_length, RunScreen& screen) {
  for (int64_t count = 1; count <= run_length; ++count) {
    const uint8_t cipher = in.ReadByte();
    uint8_t plain = 0;
    container.Decipher({&cipher, 1}, {&plain, 1});
    out.WriteByte(plain);
    if (screen.ProgressStep(count)) return true;
    if (out.failed() || in.failure()) return false;
  }
  return false;
}

struct PayloadOutcome {
  bool aborted = false;  // ESC, a failed block write or a failed read
  bool sum_ok = true;
};

// The payload into `target`, with the progress dialog (and the HiSec note) on the screen.
PayloadOutcome DecipherIntoTarget(ContainerReader& container, BlockReader& in, OutputFile& target,
                                  uint64_t source_length, bool batch, BlockSpan write_buffer,
                                  RunScreen& screen) {
  BlockWriter out(target, write_buffer, screen);
  const int64_t run_length = static_cast<int64_t>(source_length) -
                             static_cast<int64_t>(layout::OverheadLength(container.hisec()));
  screen.ShowProgress(ProgressDialogKind::kDecipher, run_length);
  if (container.hisec() && !batch) screen.Message(HiSecMessage());
  PayloadOutcome outcome;
  outcome.aborted = DecipherPayloadBytes(container, in, out, run_length, screen) || out.failed() ||
                    in.failure().has_value();
  // An aborted run has no sum worth comparing.
  if (!container.hisec() && !outcome.aborted) outcome.sum_ok = ReadPlainSum(container, in);
  outcome.aborted = outcome.aborted || in.failure().has_value();
  out.FinishWrite(outcome.aborted);
  outcome.aborted = outcome.aborted || out.failed();  // the last block
  screen.HideProgress();
  return outcome;
}

// After a clean run. Nothing tells a wrong password in a HiSec container, so its output may
// be garbage and the container the only copy: it stays, and the user is told so.
DisposalEnd DisposeOfContainer(const SourceFile& container, bool hisec, WipeMode mode,
                               BlockSpan write_buffer, RunScreen& screen) {
  if (hisec && mode != WipeMode::kKeep) {
    screen.Message(HiSecKeptMessage());
    return {};
  }
  return DisposeSourceAndSay(container, mode, write_buffer, screen);
}

}  // namespace

std::optional<int> DecipherRun(const CipherKey* key, const DecipherRequest& request,
                               RunBuffers buffers, RunScreen& screen) {
  if (key == nullptr) {
    screen.Message(NoPasswordMessage());
    return std::nullopt;
  }
  const std::string source_path = Cp437ToUtf8(request.enciphered_name);
  std::optional<InputFile> source;
  if (Outcome<InputFile> opened = InputFile::Open(source_path)) {
    source.emplace(std::move(*opened));
  } else {
    screen.OpenErrorMessage(request.enciphered_name);
    return std::nullopt;
  }
  const uint64_t source_length = source->Size();
  BlockReader in(*source, source_length, buffers.read);
  const std::optional<PlainHeader> header = ReadPlainHeader(in, key->environment_code(), screen);
  if (!header) return std::nullopt;
  // Bytes beyond the end read as 0: no verdict drawn from them would be true, and a short HiSec
  // container would even pass as a clean, empty one.
  if (source_length < layout::OverheadLength(header->HiSec())) {
    screen.Message(TruncatedMessage());
    return std::nullopt;
  }
  // A HiSec container is kept anyway; any other must be removable if "löschen" is ticked.
  if (!header->HiSec() && DisposalBlocker(source_path, request.wipe) != 0) {
    screen.OpenErrorMessage(request.enciphered_name);
    return std::nullopt;
  }

  std::string target_name = request.deciphered_name;
  if (target_name.empty()) {
    const Outcome<std::string> stored = StoredNameToCreate(header->stored_name);
    if (!stored) {
      screen.Message(BadStoredNameMessage());
      return std::nullopt;
    }
    target_name = JoinDirectoryPart(DirectoryPart(request.enciphered_name), *stored);
    screen.ShowStoredTarget(target_name);
  }
  // The line the run filled is emptied on every way out from here.
  const struct StoredTargetReset {
    RunScreen& screen;
    bool filled;
    ~StoredTargetReset() {
      if (filled) screen.ShowStoredTarget("");
    }
  } reset_stored_target{screen, request.deciphered_name.empty()};

  std::array<uint8_t, layout::kCheckBytesLength> check_bytes{};
  const std::span<uint8_t> checks(check_bytes.data(), header->CheckBytesLength());
  for (uint8_t& byte : checks) byte = in.ReadByte();
  OpenedContainerKey opened =
      OpenWithPassword(*key, *header, checks, [&source] { return source->RereadFrom(0); });
  ContainerReader& container = opened.reader;
  const bool password_ok = container.verdict().password_ok;

  const std::string target_path = Cp437ToUtf8(target_name);
  const bool target_exists = EntryExists(target_path);
  if (target_exists && (!screen.ConfirmOverwrite(target_name) ||
                        screen.SameNameCheck(target_name, request.enciphered_name))) {
    return std::nullopt;
  }

  // With a wrong password nothing is created: there is nothing worth writing.
  PayloadOutcome payload;
  std::optional<OutputFile> target;
  if (password_ok) {
    Outcome<OutputFile> created = OutputFile::Create(target_path, target_exists);
    if (!created) {
      screen.OpenErrorMessage(target_name);
      return std::nullopt;
    }
    target.emplace(std::move(*created));
    payload = DecipherIntoTarget(container, in, *target, source_length, request.batch,
                                 buffers.write, screen);
  }
  const SourceFile disposal = SourceFileOf(*source);
  source.reset();
  if (target && payload.aborted) target->Discard();  // nothing of it waits on disk behind the messages
  if (in.failure()) screen.Message(ReadErrorMessage());

  const int run_result = (payload.aborted ? kRunAborted : 0) +
                         (password_ok ? 0 : kRunWrongPassword) + (payload.sum_ok ? 0 : kRunSumDiffers);
  if (run_result >= kRunAborted) {
    screen.Message(DecipherAbortedMessage());
  } else if (run_result >= kRunWrongPassword) {
    screen.Message(WrongPasswordMessage());
  } else {
    // Only here does the output replace the target: whole, and on disk.
    const bool keep = run_result == 0 || screen.Message(NotAuthenticMessage()) != kAnswerYes;
    if (keep && !target->Commit()) {
      screen.Message(WriteErrorMessage());
      screen.Message(DecipherAbortedMessage());
      return kRunAborted + run_result;
    }
    if (run_result == 0) {
      const DisposalEnd disposed =
          DisposeOfContainer(disposal, container.hisec(), request.wipe, buffers.write, screen);
      if (!request.batch) screen.Message(DecipherDoneMessage());
      if (disposed.kept()) return kRunDisposalCut;
    }
  }
  return run_result;
}

}  // namespace kelvo
