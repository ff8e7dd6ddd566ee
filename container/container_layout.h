#pragma once
// Where each field of a container lies. Reader and writer share these; nothing is spelled twice.
//
//   offset  length  field            form
//   0       1       EnvironmentCode  plain
//   1       3       Signature "Klv"  plain
//   4       1       HiSecFlag        plain: 1 HiSec, written 0 otherwise (read: all but 1 normal)
//   5       12      StoredName       plain, CP437, padded with blanks
//   17      2       CheckBytes       enciphered, normal containers only
//   19/17   N       Payload          enciphered
//   19+N    4       PlainSum         enciphered, least significant byte first, normal only

#include <array>
#include <cstddef>
#include <cstdint>

namespace kelvo::layout {

inline constexpr size_t kEnvironmentCodeOffset = 0;
inline constexpr size_t kSignatureOffset = 1;
inline constexpr std::array<uint8_t, 3> kSignature = {0x4B, 0x6C, 0x76};  // "Klv"
inline constexpr size_t kHiSecFlagOffset = 4;
inline constexpr uint8_t kHiSecFlagHiSec = 1;
inline constexpr uint8_t kHiSecFlagNormal = 0;
inline constexpr size_t kStoredNameOffset = 5;
inline constexpr size_t kStoredNameLength = 12;
inline constexpr uint8_t kStoredNamePadding = 0x20;

// The plain part, offsets 0..16: all there is of a HiSec header.
inline constexpr size_t kPlainHeaderLength = kStoredNameOffset + kStoredNameLength;
inline constexpr size_t kCheckBytesLength = 2;
inline constexpr size_t kPlainSumLength = 4;

// The header iterations, and the two that emit a check byte in a normal container.
inline constexpr int kHeaderIterations = 29;
inline constexpr int kFirstCheckIteration = 10;
inline constexpr int kSecondCheckIteration = 20;

constexpr size_t HeaderLength(bool hisec) {
  return kPlainHeaderLength + (hisec ? 0 : kCheckBytesLength);
}
// Everything but the payload: 17 bytes for HiSec, 23 for a normal container.
constexpr size_t OverheadLength(bool hisec) {
  return HeaderLength(hisec) + (hisec ? 0 : kPlainSumLength);
}

}  // namespace kelvo::layout
