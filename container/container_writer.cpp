#include "container/container_writer.h"

#include <stdexcept>

#include "cipher/substitution.h"
#include "container/offset_blocks.h"

namespace kelvo {

ContainerWriter::ContainerWriter(const CipherKey& key, bool hisec,
                                 const StoredNameField& stored_name)
    : key_(key), hisec_(hisec), stored_name_(stored_name), offsets_(key.NewOffsetStream()) {}

uint8_t ContainerWriter::EncipherOne(uint8_t plain) {
  return SubstituteShifted(key_.table(), plain, offsets_->Take(1)[0]);
}

std::vector<uint8_t> ContainerWriter::Header() {
  if (phase_ != Phase::kHeader) throw std::logic_error("container header written twice");
  std::vector<uint8_t> header;
  header.push_back(key_.environment_code());
  header.insert(header.end(), layout::kSignature.begin(), layout::kSignature.end());
  header.push_back(hisec_ ? layout::kHiSecFlagHiSec : layout::kHiSecFlagNormal);
  header.insert(header.end(), stored_name_.begin(), stored_name_.end());
  // Each iteration steps both generators. The ShuffleGenerator reaches the container only as
  // EncipherByte(ShuffleValue), whose Trunc is 0 for every value it takes (0 <= v < 1): a check
  // byte enciphers the byte 0, and the shuffle steps change no byte of the file.
  for (int i = 1; i <= layout::kHeaderIterations; ++i) {
    offsets_->Take(1);
    if (!hisec_ && (i == layout::kFirstCheckIteration || i == layout::kSecondCheckIteration)) {
      header.push_back(EncipherOne(0));
    }
  }
  phase_ = Phase::kPayload;
  return header;
}

void ContainerWriter::Encipher(std::span<const uint8_t> plain, std::span<uint8_t> cipher) {
  if (phase_ != Phase::kPayload || cipher.size() != plain.size()) {
    throw std::logic_error("container payload out of order");
  }
  plain_sum_ =
      TransformWithOffsets(EncipherBlock, *offsets_, key_.table(), plain, cipher, plain_sum_);
}

std::vector<uint8_t> ContainerWriter::Trailer() {
  if (phase_ != Phase::kPayload) throw std::logic_error("container trailer out of order");
  phase_ = Phase::kDone;
  std::vector<uint8_t> trailer;
  if (hisec_) return trailer;
  for (size_t i = 0; i < layout::kPlainSumLength; ++i) {
    trailer.push_back(EncipherOne(static_cast<uint8_t>(plain_sum_ >> (8 * i))));
  }
  return trailer;
}

}  // namespace kelvo
