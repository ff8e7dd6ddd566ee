/*
 * Deciphers a container in step with one stream of offsets, which the check bytes, the payload and
 * the trailer use up in turn. The phase therefore demands CheckPassword first, then Decipher for
 * each piece of payload, then CheckSum; another order throws std::logic_error. What is found
 * gathers in the verdict, and a wrong password does not stop the later calls.
 */
#include "container/container_reader.h"

#include <algorithm>
#include <stdexcept>

#include "cipher/substitution.h"
#include "container/offset_blocks.h"

namespace kelvo {

ContainerReader::ContainerReader(const CipherKey& key, const PlainHeader& header)
    : key_(key), hisec_(header.HiSec()), offsets_(key.NewOffsetStream()) {
  verdict_.environment_matches = header.environment_code == key.environment_code();
  verdict_.signature_ok = header.SignatureOk();
}

size_t ContainerReader::CheckBytesLength() const { return hisec_ ? 0 : layout::kCheckBytesLength; }

size_t ContainerReader::TrailerLength() const { return hisec_ ? 0 : layout::kPlainSumLength; }

uint8_t ContainerReader::DecipherOne(uint8_t cipher) {
  return InvertShifted(key_.table(), cipher, offsets_->Take(1)[0]);
}

bool ContainerReader::CheckPassword(std::span<const uint8_t> check_bytes) {
  if (phase_ != Phase::kHeader || check_bytes.size() != CheckBytesLength()) {
    throw std::logic_error("container check bytes out of order");
  }
  // The writer's iterations, mirrored: both bytes are always compared.
  size_t next_check = 0;
  // HiSec uses up offsets here too, though it has nothing to compare: 29 of them, against 31 in a
  // normal container. The payload deciphers correctly only from the offset after these.
  for (int i = 1; i <= layout::kHeaderIterations; ++i) {
    offsets_->Take(1);
    if (!hisec_ && (i == layout::kFirstCheckIteration || i == layout::kSecondCheckIteration)) {
      const uint8_t expected = SubstituteShifted(key_.table(), 0, offsets_->Take(1)[0]);
      if (check_bytes[next_check++] != expected) verdict_.password_ok = false;
    }
  }
  phase_ = Phase::kPayload;
  return verdict_.password_ok;
}

void ContainerReader::Decipher(std::span<const uint8_t> cipher, std::span<uint8_t> plain) {
  if (phase_ != Phase::kPayload || cipher.size() != plain.size()) {
    throw std::logic_error("container payload out of order");
  }
  // The sum so far goes in and the new one comes back, so it runs on across calls.
  plain_sum_ =
      TransformWithOffsets(DecipherBlock, *offsets_, key_.table(), cipher, plain, plain_sum_);
}

bool ContainerReader::CheckSum(std::span<const uint8_t> trailer) {
  if (phase_ != Phase::kPayload || trailer.size() != TrailerLength()) {
    throw std::logic_error("container trailer out of order");
  }
  phase_ = Phase::kDone;
  if (hisec_) return true;
  uint32_t stored_sum = 0;
  for (size_t i = 0; i < layout::kPlainSumLength; ++i) {
    // Least significant byte first: deciphered bytes 01 02 00 00 give 0x0201, which is 513.
    stored_sum |= static_cast<uint32_t>(DecipherOne(trailer[i])) << (8 * i);
  }
  verdict_.sum_ok = stored_sum == plain_sum_;
  return verdict_.sum_ok;
}

}  // namespace kelvo
