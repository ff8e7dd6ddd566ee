#include "container/runs/file_run.h"

#include "container/container_layout.h"
#include "platform/os/system_failure.h"

namespace kelvo {
namespace {

RunOutcome Ended(RunEnd end, std::optional<Failure> failure = std::nullopt) {
  RunOutcome outcome;
  outcome.end = end;
  outcome.failure = std::move(failure);
  return outcome;
}

// A file that gave fewer bytes than it had at its open, or that was changed meanwhile, must
// not be taken for what it held: its output would replace a good one with less.
std::optional<RunOutcome> SourceNotAsRead(const InputFile& file, uint64_t read) {
  if (read < file.Size()) {
    return Ended(RunEnd::kReadFailed,
                 Failure{Quoted(file.path()) + " ended after " + std::to_string(read) + " of its " +
                         std::to_string(file.Size()) + " bytes"});
  }
  if (Status same = file.CheckUnchanged(); !same) {
    return Ended(RunEnd::kSourceChanged, same.failure());
  }
  return std::nullopt;
}

// Only a clean pass over the source as it was read reaches the disk.
std::optional<RunOutcome> PassFailed(const PassEnd& pass, const InputFile* file) {
  if (pass.end != RunEnd::kDone) return Ended(pass.end, pass.failure);
  if (file) return SourceNotAsRead(*file, pass.read);
  return std::nullopt;
}

RunOutcome Committed(RunEnd end, const InputFile* file, OutputTarget& target) {
  if (Status committed = target.Commit(); !committed) {
    return Ended(RunEnd::kCommitFailed, committed.failure());
  }
  RunOutcome outcome = Ended(end);
  // Only a clean container or source is ever disposed of.
  if (file && end == RunEnd::kDone) outcome.source = SourceFileOf(*file);
  outcome.output_kept = end == RunEnd::kSumDiffers;
  return outcome;
}

Outcome<std::unique_ptr<OutputTarget>, RunOutcome> ClearedTarget(RunQuestions& questions) {
  if (!questions.TargetCleared()) return Ended(RunEnd::kRefused);
  Outcome<std::unique_ptr<OutputTarget>> target = questions.CreateTarget();
  if (!target) return Ended(RunEnd::kNoTarget, target.failure());
  return std::move(*target);
}

RunOutcome OpeningFailed(const OpeningFailure& failure) {
  RunOutcome outcome;
  switch (failure.fault) {
    case OpeningFault::kUnreadable:
      outcome = Ended(RunEnd::kReadFailed, failure.read_failure);
      break;
    case OpeningFault::kEndsInHeader:
      outcome = Ended(RunEnd::kEndsInHeader);
      break;
    case OpeningFault::kDeclined:
      break;
  }
  outcome.header = failure.header;
  return outcome;
}

// After a pass that read the container to its end: what its checksum says.
RunEnd Verdict(const PassEnd& pass, const OpenedContainerKey& key) {
  if (pass.truncated) return RunEnd::kTruncated;
  if (key.reader.verdict().sum_ok) return RunEnd::kDone;
  // A key for other last bits that only its check bytes chose proves nothing.
  return key.sum_unconfirmed ? RunEnd::kWrongPassword : RunEnd::kSumDiffers;
}

RunOutcome Deciphered(OpenedContainer& opened, const InputFile* file, PayloadPass& pass,
                      RunQuestions& questions) {
  Outcome<std::unique_ptr<OutputTarget>, RunOutcome> target = ClearedTarget(questions);
  if (!target) return target.failure();
  const PassEnd passed = pass.Decipher(opened.key.reader, (*target)->sink());
  if (std::optional<RunOutcome> failed = PassFailed(passed, file)) return *failed;
  const RunEnd verdict = Verdict(passed, opened.key);
  const bool keep =
      verdict == RunEnd::kDone || (verdict == RunEnd::kSumDiffers && questions.KeepChangedOutput());
  return keep ? Committed(verdict, file, **target) : Ended(verdict);
}

}  // namespace

RunOutcome EncipherFile(ContainerWriter& writer, const InputFile* file, PayloadPass& pass,
                        RunQuestions& questions) {
  Outcome<std::unique_ptr<OutputTarget>, RunOutcome> target = ClearedTarget(questions);
  if (!target) return target.failure();
  const PassEnd passed = pass.Encipher(writer, (*target)->sink());
  if (std::optional<RunOutcome> failed = PassFailed(passed, file)) return *failed;
  return Committed(RunEnd::kDone, file, **target);
}

RunOutcome DecipherFile(KeyChoice& choice, const InputFile* file, PayloadPass& pass,
                        RunQuestions& questions) {
  ContainerRereader reread;
  if (file) reread = [file] { return file->RereadFrom(0); };
  Outcome<OpenedContainer, OpeningFailure> opened =
      OpenContainer(pass.HeaderSource(), choice, reread);
  if (!opened) return OpeningFailed(opened.failure());
  // Bytes a block pass reads beyond the end are 0: no verdict drawn from them would be true,
  // and a short HiSec container would even pass as a clean, empty one.
  if (file && file->Size() < layout::OverheadLength(opened->header.HiSec())) {
    RunOutcome truncated = Ended(RunEnd::kTruncated);
    truncated.header = opened->header;
    return truncated;
  }
  RunOutcome outcome;
  if (!questions.ContainerOpened(opened->header)) {
    outcome = Ended(RunEnd::kRefused);
  } else if (!opened->key.reader.verdict().password_ok) {
    // Nothing is created: there is nothing worth writing. The target's question is asked all
    // the same, as the run would have asked it with the right password.
    outcome = Ended(questions.TargetCleared() ? RunEnd::kWrongPassword : RunEnd::kRefused);
  } else {
    outcome = Deciphered(*opened, file, pass, questions);
  }
  outcome.header = opened->header;
  outcome.other_last_bits = opened->key.other_last_bits;
  return outcome;
}

}  // namespace kelvo
