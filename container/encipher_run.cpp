/*
 * Enciphers one file into a container in a single pass. The checks and questions that can refuse
 * the run come before the output is created; header, payload and sum then go through one block
 * buffer in that order. One aborted flag gathers ESC, read and write failures up to the commit,
 * and only a committed output lets the source be disposed of.
 */
#include "container/block_reader.h"
#include "container/block_writer.h"
#include "container/container_writer.h"
#include "container/disposal_blocker.h"
#include "container/plain_sum.h"
#include "container/run_messages.h"
#include "container/runs.h"
#include "platform/code_page.h"
#include "platform/input_file.h"
#include "platform/output_file.h"
#include "platform/paths.h"

namespace kelvo {

EncipherEnd EncipherRun(const CipherKey* key, const EncipherRequest& request, RunBuffers buffers,
                        RunScreen& screen) {
  if (key == nullptr) {
    screen.Message(NoPasswordMessage());
    return EncipherEnd::kNotStarted;
  }
  const std::string source_path = Cp437ToUtf8(request.original_name);
  std::optional<InputFile> source;
  if (Outcome<InputFile> opened = InputFile::Open(source_path)) {
    source.emplace(std::move(*opened));
  } else {
    screen.OpenErrorMessage(request.original_name);
    return EncipherEnd::kNotStarted;
  }
  // "löschen" ticked for a file that cannot be removed would end in a kept plaintext.
  if (DisposalBlocker(source_path, request.wipe) != 0) {
    screen.OpenErrorMessage(request.original_name);
    return EncipherEnd::kNotStarted;
  }
  const std::string target_path = Cp437ToUtf8(request.enciphered_name);
  const bool target_exists = EntryExists(target_path);
  // A new target skips both questions; a declined overwrite ends the run before the names are
  // compared.
  if (target_exists && (!screen.ConfirmOverwrite(request.enciphered_name) ||
                        screen.SameNameCheck(request.original_name, request.enciphered_name))) {
    return EncipherEnd::kNotStarted;
  }
  Outcome<OutputFile> target = OutputFile::Create(target_path, target_exists);
  if (!target) {
    screen.OpenErrorMessage(request.enciphered_name);
    return EncipherEnd::kNotStarted;
  }

  // An empty source gives 0: the loop is skipped and the container is just header and trailer.
  const int64_t run_length = static_cast<int64_t>(source->Size());
  BlockReader in(*source, source->Size(), buffers.read);
  BlockWriter out(*target, buffers.write, screen);
  ContainerWriter container(*key, request.hisec, MakeStoredName(NamePart(request.original_name)));
  for (uint8_t byte : container.Header()) out.WriteByte(byte);

  screen.ShowProgress(ProgressDialogKind::kEncipher, run_length);
  bool aborted = false;
  // Counts from 1, so ProgressStep is told the bytes done, the current one included.
  for (int64_t count = 1; count <= run_length && !aborted; ++count) {
    const uint8_t plain = in.ReadByte();
    uint8_t cipher = 0;
    container.Encipher({&plain, 1}, {&cipher, 1});
    out.WriteByte(cipher);
    // A failed block already discarded the output: reading on would be for nothing.
    aborted = screen.ProgressStep(count) || out.failed() || in.failure().has_value();
  }
  // Runs after an abort too; the output is then discarded below.
  WritePlainSum(container, out);
  const SourceFile disposal = SourceFileOf(*source);
  // Closes the source before its disposal, which is why its SourceFile is taken first. From here
  // `in` may be asked for its failure but not read.
  source.reset();
  // Catches a failure the loop could not see: in the trailer, or in the header when the source is
  // empty.
  aborted = aborted || out.failed() || in.failure().has_value();
  out.FinishWrite(aborted);
  aborted = aborted || out.failed();  // the last block
  screen.HideProgress();

  if (aborted) target->Discard();  // nothing of it waits on disk behind the messages
  if (in.failure()) screen.Message(ReadErrorMessage());
  if (!aborted && !target->Commit()) {
    screen.Message(WriteErrorMessage());
    aborted = true;
  }
  if (aborted) {
    screen.Message(EncipherAbortedMessage());
    return EncipherEnd::kAborted;  // the temporary goes with `target`
  }
  // A cut disposal changes only the result: the container is already committed and stays.
  const DisposalEnd disposed = DisposeSourceAndSay(disposal, request.wipe, buffers.write, screen);
  if (!request.batch) screen.Message(EncipherDoneMessage());
  return disposed.kept() ? EncipherEnd::kDisposalCut : EncipherEnd::kDone;
}

}  // namespace kelvo
