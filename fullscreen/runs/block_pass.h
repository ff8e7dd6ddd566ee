#pragma once
// The full-screen runs' pass: the bytes through the 65535-byte block buffers, under the
// progress dialog whose bar and looks at the keyboard come at the very bytes they would come
// at byte by byte, a failed block write said at once.

#include "container/block_reader.h"
#include "container/block_writer.h"
#include "container/runs/payload_pass.h"
#include "fullscreen/runs/run_dialogue.h"
#include "fullscreen/runs/runs.h"
#include "platform/os/input_file.h"

namespace kelvo {

class BlockPass final : public PayloadPass {
 public:
  // `batch`: started from the command line, where the HiSec note is not shown. The referents
  // must outlive the pass.
  BlockPass(InputFile& source, RunBuffers buffers, RunUser user, bool batch);
  BlockPass(const BlockPass&) = delete;
  BlockPass& operator=(const BlockPass&) = delete;

  ByteSource& HeaderSource() override { return header_; }
  PassEnd Encipher(ContainerWriter& writer, ByteSink& out) override;
  PassEnd Decipher(ContainerReader& reader, ByteSink& out) override;

 private:
  // Bytes beyond the end read as 0, as the block reader gives them.
  class HeaderBytes final : public ByteSource {
   public:
    explicit HeaderBytes(BlockReader& in) : in_(in) {}
    Outcome<size_t> Read(std::span<uint8_t> buffer) override;

   private:
    BlockReader& in_;
  };

  // The pass's end once the last block is written or dropped.
  PassEnd Finish(BlockWriter& out, bool stopped, bool failed);

  uint64_t length_;
  BlockReader in_;
  HeaderBytes header_{in_};
  RunBuffers buffers_;
  RunUser user_;
  bool batch_;
};

}  // namespace kelvo
