/*
 * Carries one file through the cipher in either direction, using the caller's read and write
 * buffers. Each pass wraps the output in a block writer, shows the progress, transforms the
 * payload and then handles the plain sum, and both end in Finish, which turns the stop and failure
 * flags into one result. Payload and sum are taken from the same sequential reader when
 * deciphering, so their order can't be changed.
 */
#include "fullscreen/runs/block_pass.h"

#include "container/container_layout.h"
#include "container/plain_sum.h"
#include "container/runs/payload_blocks.h"
#include "fullscreen/runs/run_steps.h"

namespace kelvo {

// Reports the full buffer length in every case; a failed read is not visible in the result, and
// Finish asks the reader for it.
Outcome<size_t> BlockPass::HeaderBytes::Read(std::span<uint8_t> buffer) {
  for (uint8_t& byte : buffer) byte = in_.ReadByte();
  return buffer.size();
}

BlockPass::BlockPass(InputFile& source, RunBuffers buffers, RunUser user, bool batch)
    : length_(source.Size()),
      in_(source, source.Size(), buffers.read),
      buffers_(buffers),
      user_(user),
      batch_(batch) {}

PassEnd BlockPass::Finish(BlockWriter& out, bool stopped, bool failed) {
  // The writer is asked twice, because FinishWrite can itself fail on the last block, after the
  // first check has passed.
  failed = failed || out.failed() || in_.failure().has_value();
  out.FinishWrite(stopped || failed);
  failed = failed || out.failed();  // the last block
  user_.progress.HideProgress();
  PassEnd end;
  // This is the size taken at construction, so a pass that stopped early reports it too.
  end.read = length_;
  // A read failure is tested first and wins over a write failure, since only it carries a failure
  // for the caller to report.
  if (in_.failure()) {
    end.end = RunEnd::kReadFailed;
    end.failure = in_.failure();
  } else if (failed) {
    end.end = RunEnd::kWriteFailed;  // said already, when the block failed
  } else if (stopped) {
    end.end = RunEnd::kStopped;
  }
  return end;
}

PassEnd BlockPass::Encipher(ContainerWriter& writer, ByteSink& out) {
  BlockWriter blocks(out, buffers_.write, WriteErrorNotice(user_.dialogue));
  for (uint8_t byte : writer.Header()) blocks.WriteByte(byte);
  const auto run_length = static_cast<int64_t>(length_);
  user_.progress.ShowProgress(ProgressDialogKind::kEncipher, run_length);
  // A failed block already discarded the output: reading on would be for nothing.
  const PayloadEnd payload =
      TransformPayload(in_, blocks, run_length, user_.progress,
                       [&writer](std::span<const uint8_t> plain, std::span<uint8_t> cipher) {
                         writer.Encipher(plain, cipher);
                       });
  WritePlainSum(writer, blocks);
  return Finish(blocks, payload == PayloadEnd::kStopped, payload == PayloadEnd::kFailed);
}

PassEnd BlockPass::Decipher(ContainerReader& reader, ByteSink& out) {
  BlockWriter blocks(out, buffers_.write, WriteErrorNotice(user_.dialogue));
  // Both lengths are made signed before subtracting, so a file shorter than the overhead gives a
  // negative length instead of an unsigned wraparound.
  const int64_t run_length =
      static_cast<int64_t>(length_) - static_cast<int64_t>(layout::OverheadLength(reader.hisec()));
  user_.progress.ShowProgress(ProgressDialogKind::kDecipher, run_length);
  if (reader.hisec() && !batch_) user_.dialogue.Tell(RunNotice::kHiSec);
  const PayloadEnd payload =
      TransformPayload(in_, blocks, run_length, user_.progress,
                       [&reader](std::span<const uint8_t> cipher, std::span<uint8_t> plain) {
                         reader.Decipher(cipher, plain);
                       });
  // A cut run has no sum worth comparing.
  if (!reader.hisec() && payload == PayloadEnd::kDone) ReadPlainSum(reader, in_);
  return Finish(blocks, payload == PayloadEnd::kStopped, payload == PayloadEnd::kFailed);
}

}  // namespace kelvo
