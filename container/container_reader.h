#pragma once
// Reads a container as a stream: the plain header first (it says which arithmetic and mode),
// then, with a key, the check bytes, the payload and the trailer.

#include <cstdint>
#include <memory>
#include <span>

#include "cipher/cipher_key.h"
#include "container/plain_header.h"

namespace kelvo {

// What the reader found. A wrong password wins over a checksum difference: sum_ok is only
// meaningful when password_ok.
struct ContainerVerdict {
  bool environment_matches = true;  // the container's code is the key's
  bool signature_ok = true;
  bool password_ok = true;  // PasswordOk: the check bytes (always true for HiSec)
  bool sum_ok = true;       // SumOk: PlainSum (always true for HiSec)
};

class ContainerReader {
 public:
  // The key must outlive the reader.
  ContainerReader(const CipherKey& key, const PlainHeader& header);

  bool hisec() const { return hisec_; }
  // The check bytes that follow the plain header: 2, or none for HiSec.
  size_t CheckBytesLength() const;
  size_t TrailerLength() const;

  // Runs the header iterations against the check bytes; returns PasswordOk.
  bool CheckPassword(std::span<const uint8_t> check_bytes);
  // The next payload bytes; `plain` has the size of `cipher`.
  void Decipher(std::span<const uint8_t> cipher, std::span<uint8_t> plain);
  // Compares the enciphered PlainSum with the sum of the payload deciphered; returns SumOk.
  bool CheckSum(std::span<const uint8_t> trailer);

  const ContainerVerdict& verdict() const { return verdict_; }

 private:
  enum class Phase { kHeader, kPayload, kDone };
  uint8_t DecipherOne(uint8_t cipher);

  const CipherKey& key_;
  const bool hisec_;
  std::unique_ptr<OffsetSource> offsets_;
  uint32_t plain_sum_ = 0;
  ContainerVerdict verdict_;
  Phase phase_ = Phase::kHeader;
};

}  // namespace kelvo
