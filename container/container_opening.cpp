#include "container/container_opening.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "container/container_stream.h"

namespace kelvo {
namespace {

// A source that ends after `limit` bytes, and tells whether there was more.
class BoundedSource final : public ByteSource {
 public:
  BoundedSource(ByteSource& source, uint64_t limit) : source_(source), left_(limit) {}
  Outcome<size_t> Read(std::span<uint8_t> buffer) override {
    if (left_ == 0) {
      uint8_t probe;
      const Outcome<size_t> more = source_.Read({&probe, 1});
      cut_ = !more || *more > 0;
      return size_t{0};
    }
    const size_t wanted = static_cast<size_t>(std::min<uint64_t>(buffer.size(), left_));
    const Outcome<size_t> read = source_.Read(buffer.first(wanted));
    if (read) left_ -= *read;
    return read;
  }
  bool cut() const { return cut_; }

 private:
  ByteSource& source_;
  uint64_t left_;
  bool cut_ = false;
};

enum class SumCheck { kConfirms, kDiffers, kTooLong };

// The container read once more and deciphered with `key`, for nothing but its PlainSum; a
// container longer than `limit` is left unread beyond it.
SumCheck CheckSum(const CipherKey& key, const PlainHeader& header,
                  std::span<const uint8_t> check_bytes, ByteSource& container,
                  uint64_t limit = UINT64_MAX) {
  std::array<uint8_t, layout::kPlainHeaderLength + layout::kCheckBytesLength> header_bytes;
  const Outcome<size_t> skipped = container.Read(header_bytes);
  if (!skipped || *skipped < header_bytes.size()) return SumCheck::kDiffers;
  ContainerReader reader(key, header);
  reader.CheckPassword(check_bytes);
  NullSink nowhere;
  BoundedSource bounded(container, limit);
  const Outcome<PayloadResult> result = DecipherPayload(reader, bounded, nowhere);
  if (bounded.cut()) return SumCheck::kTooLong;
  return result && !result->truncated && reader.verdict().sum_ok ? SumCheck::kConfirms
                                                                 : SumCheck::kDiffers;
}

bool SumConfirms(const CipherKey& key, const PlainHeader& header,
                 std::span<const uint8_t> check_bytes, ByteSource& container) {
  return CheckSum(key, header, check_bytes, container) == SumCheck::kConfirms;
}

// Up to here reading a container twice costs less than working out the password's other keys.
constexpr uint64_t kCheaplyReread = uint64_t{1} << 20;

bool OtherKeyFits(const CipherKey& key, const PlainHeader& header,
                  std::span<const uint8_t> check_bytes) {
  for (const CipherKey& other : key.OtherLastBitsKeys()) {
    if (ContainerReader(other, header).CheckPassword(check_bytes)) return true;
  }
  return false;
}

}  // namespace

const CipherKey* WarnedKeyChoice::ChooseKey(const HeaderBytes& header) {
  const uint8_t own_code = key_.environment_code();
  if (header.environment_code() != own_code &&
      !ReadOtherEnvironment(header.environment_code(), own_code)) {
    return nullptr;
  }
  if (!header.SignatureOk() && !ReadWithoutSignature()) return nullptr;
  return &key_;
}

Outcome<OpenedContainer, OpeningFailure> OpenContainer(ByteSource& container, KeyChoice& choice,
                                                       const ContainerRereader& reread) {
  const Outcome<HeaderBytes> start = ReadHeaderBytes(container);
  if (!start) return OpeningFailure{OpeningFault::kUnreadable, start.failure(), std::nullopt};
  const CipherKey* key = choice.ChooseKey(*start);
  if (key == nullptr) return OpeningFailure{OpeningFault::kDeclined, {}, std::nullopt};
  const Outcome<PlainHeader> header = ParsePlainHeader(start->held());
  if (!header) return OpeningFailure{OpeningFault::kEndsInHeader, {}, std::nullopt};

  std::array<uint8_t, layout::kCheckBytesLength> check_bytes{};
  const std::span<uint8_t> checks(check_bytes.data(), header->CheckBytesLength());
  const Outcome<size_t> read = container.Read(checks);
  if (!read) return OpeningFailure{OpeningFault::kUnreadable, read.failure(), *header};
  // Failure{} rather than {}: GCC 12 at -O3 otherwise warns that the message may be unset.
  if (*read < checks.size()) {
    return OpeningFailure{OpeningFault::kEndsInHeader, Failure{}, *header};
  }
  return OpenedContainer{*header, OpenWithPassword(*key, *header, checks, reread)};
}

OpenedContainerKey OpenWithPassword(const CipherKey& key, const PlainHeader& header,
                                    std::span<const uint8_t> check_bytes,
                                    const ContainerRereader& reread) {
  OpenedContainerKey first{ContainerReader(key, header)};
  const bool first_fits = first.reader.CheckPassword(check_bytes);
  if (header.HiSec()) return first;
  if (first_fits) {
    // The other keys lie a last bit or two from this one, and such keys often share their
    // check bytes: only the PlainSum can tell them apart. A small container is read again
    // to confirm it; a larger one only when another key fits as well.
    if (!reread) return first;
    const SumCheck small = CheckSum(key, header, check_bytes, *reread(), kCheaplyReread);
    if (small == SumCheck::kConfirms) return first;
    if (small == SumCheck::kTooLong && !OtherKeyFits(key, header, check_bytes)) return first;
    if (small == SumCheck::kTooLong && SumConfirms(key, header, check_bytes, *reread())) {
      return first;
    }
  }
  for (const CipherKey& other : key.OtherLastBitsKeys()) {
    ContainerReader candidate(other, header);
    if (!candidate.CheckPassword(check_bytes)) continue;
    if (!reread) return {std::move(candidate), other.searched(), true};
    if (SumConfirms(other, header, check_bytes, *reread())) {
      return {std::move(candidate), other.searched(), false};
    }
  }
  return first;
}

}  // namespace kelvo
