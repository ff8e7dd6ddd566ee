/*
 * Finds the fitting key by the cheap test first: the check bytes are tried on the given key, then
 * on its other last-bits keys. Only one of those others that fits costs a second pass over the
 * whole container.
 */
#include "container/password_opening.h"

#include <array>

#include "container/container_stream.h"

namespace kelvo {
namespace {

class DiscardingSink final : public ByteSink {
 public:
  Status Write(std::span<const uint8_t>) override { return {}; }
};

// The container read once more and deciphered with `key`, for nothing but its PlainSum.
bool SumConfirms(const CipherKey& key, const PlainHeader& header,
                 std::span<const uint8_t> check_bytes, ByteSource& container) {
  // Read only to bring the source to the first payload byte.
  std::array<uint8_t, layout::kPlainHeaderLength + layout::kCheckBytesLength> header_bytes;
  const Outcome<size_t> skipped = container.Read(header_bytes);
  if (!skipped || *skipped < header_bytes.size()) return false;
  ContainerReader reader(key, header);
  // The answer is already known; the call takes this new reader past the check bytes, where the
  // payload begins.
  reader.CheckPassword(check_bytes);
  DiscardingSink nowhere;
  const Outcome<PayloadResult> result = DecipherPayload(reader, container, nowhere);
  return result && !result->truncated && reader.verdict().sum_ok;
}

}  // namespace

OpenedContainerKey OpenWithPassword(const CipherKey& key, const PlainHeader& header,
                                    std::span<const uint8_t> check_bytes,
                                    const ContainerRereader& reread) {
  OpenedContainerKey first{ContainerReader(key, header)};
  if (first.reader.CheckPassword(check_bytes) || header.HiSec()) return first;
  for (const CipherKey& other : key.OtherLastBitsKeys()) {
    ContainerReader candidate(other, header);
    if (!candidate.CheckPassword(check_bytes)) continue;
    if (!reread) return {std::move(candidate), true, true};
    // SumConfirms uses a reader of its own, so `candidate` still stands before the payload when it
    // is returned.
    if (SumConfirms(other, header, check_bytes, *reread())) return {std::move(candidate), true, false};
  }
  return first;
}

}  // namespace kelvo
