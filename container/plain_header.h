#pragma once
// The plain header at a container's start: which arithmetic wrote it, the signature, the HiSec
// flag and the stored name, readable without a key.

#include <array>
#include <cstdint>
#include <span>

#include "container/container_layout.h"
#include "container/stored_name.h"
#include "platform/os/byte_stream.h"

namespace kelvo {

// Offsets 0..16 as found in the file.
struct PlainHeader {
  uint8_t environment_code = 0;
  std::array<uint8_t, 3> signature{};
  uint8_t hisec_flag = 0;
  StoredNameField stored_name{};

  bool operator==(const PlainHeader&) const = default;
  bool SignatureOk() const { return signature == layout::kSignature; }
  // Only the value 1 means HiSec; every other value is read as a normal container.
  bool HiSec() const { return hisec_flag == layout::kHiSecFlagHiSec; }
  // The check bytes that follow: 2, or none for HiSec.
  size_t CheckBytesLength() const { return HiSec() ? 0 : layout::kCheckBytesLength; }
};

// A file's first bytes, as many of the plain header's as it holds: warnings about a file too
// short to be a container are given from them before it is refused.
struct HeaderBytes {
  std::array<uint8_t, layout::kPlainHeaderLength> bytes{};  // 0 past the file's end
  size_t length = 0;

  std::span<const uint8_t> held() const { return {bytes.data(), length}; }
  uint8_t environment_code() const { return bytes[layout::kEnvironmentCodeOffset]; }
  // A file that ends inside the signature has none.
  bool SignatureOk() const;
};

Outcome<HeaderBytes> ReadHeaderBytes(ByteSource& source);

// The header `bytes` hold; fails when they end inside it.
Outcome<PlainHeader> ParsePlainHeader(std::span<const uint8_t> bytes);

}  // namespace kelvo
