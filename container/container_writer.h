#pragma once
// Writes a container as a stream: the header, then the payload block by block, then the trailer.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "cipher/cipher_key.h"
#include "container/stored_name.h"

namespace kelvo {

class ContainerWriter {
 public:
  // The key must outlive the writer. Calls go Header, Encipher (any number), Trailer.
  ContainerWriter(const CipherKey& key, bool hisec, const StoredNameField& stored_name);

  // The ContainerHeader: the plain fields and, unless HiSec, the two check bytes.
  std::vector<uint8_t> Header();
  // The next payload bytes; `cipher` has the size of `plain`.
  void Encipher(std::span<const uint8_t> plain, std::span<uint8_t> cipher);
  // The enciphered PlainSum, least significant byte first; nothing for HiSec.
  std::vector<uint8_t> Trailer();

 private:
  enum class Phase { kHeader, kPayload, kDone };
  uint8_t EncipherOne(uint8_t plain);

  const CipherKey& key_;
  const bool hisec_;
  const StoredNameField stored_name_;
  std::unique_ptr<OffsetSource> offsets_;
  uint32_t plain_sum_ = 0;
  Phase phase_ = Phase::kHeader;
};

}  // namespace kelvo
