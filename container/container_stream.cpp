/*
 * Moves a payload block by block through a writer or reader, transforming each block in place. The
 * loops borrow a block with Next and end the loan with Pass, which also takes the bytes that
 * belong before the block, copied into its headroom. An empty block marks the end of the input. A
 * failed read or write ends the loop and is returned to the caller.
 */
#include "container/container_stream.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

#include "container/container_layout.h"

namespace kelvo {
namespace {

// `ahead` copied into the headroom right before `block`: the two as one span.
std::span<uint8_t> WithAhead(std::span<const uint8_t> ahead, std::span<uint8_t> block) {
  if (ahead.size() > kBlockHeadroom) throw std::logic_error("more ahead of a block than fits");
  uint8_t* start = block.data() - ahead.size();
  std::copy(ahead.begin(), ahead.end(), start);
  return {start, ahead.size() + block.size()};
}

}  // namespace

Outcome<std::span<uint8_t>> DirectBlocks::Next() {
  const std::span<uint8_t> block = buffer_.Block();
  const Outcome<size_t> read = in_.Read(block);
  if (!read) return read.failure();
  // At the end of the input this span is empty but still points into the buffer, so the trailer
  // can be put in the headroom before it.
  return block.first(*read);
}

Status DirectBlocks::Pass(std::span<const uint8_t> bytes) {
  return bytes.empty() ? Status() : out_.Write(bytes);
}

Outcome<uint64_t> WriteContainer(ContainerWriter& writer, BlockStream& blocks) {
  // With an empty payload, header and trailer go out together ahead of the empty end block: 19 + 4
  // = 23 bytes.
  static_assert(layout::HeaderLength(false) + layout::kPlainSumLength <= kBlockHeadroom);
  std::vector<uint8_t> ahead = writer.Header();
  uint64_t length = 0;
  for (;;) {
    const Outcome<std::span<uint8_t>> block = blocks.Next();
    if (!block) return block.failure();
    const bool end = block->empty();
    if (end) {
      const std::vector<uint8_t> trailer = writer.Trailer();
      ahead.insert(ahead.end(), trailer.begin(), trailer.end());
    } else {
      writer.Encipher(*block, *block);
    }
    if (Status passed = blocks.Pass(WithAhead(ahead, *block)); !passed) return passed.failure();
    if (end) return length;
    length += block->size();
    ahead.clear();
  }
}

Outcome<uint64_t> WriteContainer(ContainerWriter& writer, ByteSource& plain, ByteSink& out) {
  DirectBlocks blocks(plain, out);
  return WriteContainer(writer, blocks);
}

Outcome<PayloadResult> DecipherPayload(ContainerReader& reader, BlockStream& blocks) {
  // The last TrailerLength() bytes of the stream are the trailer: each block keeps them back
  // until the next shows whether more follows, and puts them ahead of that one.
  const size_t trailer_length = reader.TrailerLength();
  std::array<uint8_t, layout::kPlainSumLength> held;
  size_t held_length = 0;
  PayloadResult result;
  for (;;) {
    const Outcome<std::span<uint8_t>> block = blocks.Next();
    if (!block) return block.failure();
    if (block->empty()) {
      if (Status passed = blocks.Pass({}); !passed) return passed.failure();
      break;
    }
    const std::span<uint8_t> bytes = WithAhead({held.data(), held_length}, *block);
    // With a 4-byte trailer, blocks of 10 and 3 bytes pass on 6, then 3 of the joined 7. While no
    // more than 4 bytes have come, all are held back.
    const size_t payload = bytes.size() > trailer_length ? bytes.size() - trailer_length : 0;
    const std::span<uint8_t> plain = bytes.first(payload);
    reader.Decipher(plain, plain);
    held_length = bytes.size() - payload;
    // Saved before Pass ends the loan of the block they lie in.
    std::copy(bytes.begin() + static_cast<std::ptrdiff_t>(payload), bytes.end(), held.begin());
    if (Status passed = blocks.Pass(plain); !passed) return passed.failure();
    result.length += payload;
  }
  // CheckSum is not run here, so sum_ok keeps its initial true: callers must look at truncated as
  // well.
  if (held_length < trailer_length) {
    result.truncated = true;
    return result;
  }
  reader.CheckSum({held.data(), trailer_length});
  return result;
}

Outcome<PayloadResult> DecipherPayload(ContainerReader& reader, ByteSource& rest, ByteSink& out) {
  DirectBlocks blocks(rest, out);
  return DecipherPayload(reader, blocks);
}

}  // namespace kelvo
