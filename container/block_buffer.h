#pragma once
// The two file buffers of the full-screen runs: one for reading, one for writing (and for the
// fill bytes of a wipe). 65535 bytes, the largest count one DOS call moved.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace kelvo {

inline constexpr size_t kBlockBufferSize = 65535;
using BlockBuffer = std::unique_ptr<uint8_t[]>;
using BlockSpan = std::span<uint8_t, kBlockBufferSize>;

inline BlockSpan SpanOf(const BlockBuffer& buffer) { return BlockSpan(buffer.get(), kBlockBufferSize); }

}  // namespace kelvo
