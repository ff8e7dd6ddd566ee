/*
 * Passes the enciphered sum between container and block buffers, one byte at a time, once the
 * whole payload has gone through.
 */
#include "container/plain_sum.h"

#include <array>

namespace kelvo {

void WritePlainSum(ContainerWriter& container, BlockWriter& out) {
  for (uint8_t byte : container.Trailer()) out.WriteByte(byte);
}

bool ReadPlainSum(ContainerReader& container, BlockReader& in) {
  std::array<uint8_t, layout::kPlainSumLength> trailer{};
  for (uint8_t& byte : trailer) byte = in.ReadByte();
  return container.CheckSum(trailer);
}

}  // namespace kelvo
