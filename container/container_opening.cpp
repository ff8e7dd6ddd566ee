#include "container/container_opening.h"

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
  std::array<uint8_t, layout::kPlainHeaderLength + layout::kCheckBytesLength> header_bytes;
  const Outcome<size_t> skipped = container.Read(header_bytes);
  if (!skipped || *skipped < header_bytes.size()) return false;
  ContainerReader reader(key, header);
  reader.CheckPassword(check_bytes);
  DiscardingSink nowhere;
  const Outcome<PayloadResult> result = DecipherPayload(reader, container, nowhere);
  return result && !result->truncated && reader.verdict().sum_ok;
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
  if (*read < checks.size()) return OpeningFailure{OpeningFault::kEndsInHeader, {}, *header};
  return OpenedContainer{*header, OpenWithPassword(*key, *header, checks, reread)};
}

OpenedContainerKey OpenWithPassword(const CipherKey& key, const PlainHeader& header,
                                    std::span<const uint8_t> check_bytes,
                                    const ContainerRereader& reread) {
  OpenedContainerKey first{ContainerReader(key, header)};
  if (first.reader.CheckPassword(check_bytes) || header.HiSec()) return first;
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
