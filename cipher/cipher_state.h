#pragma once
// The cipher record of one key: the two generators, their start values and the tables.

#include <array>
#include <cstdint>

namespace kelvo {

// The real type of an arithmetic environment (X87Arithmetic or SoftwareArithmetic).
template <class Arithmetic>
using EnvReal = typename Arithmetic::Real;

template <class Arithmetic>
struct CipherState {
  EnvReal<Arithmetic> ShuffleValue{};
  EnvReal<Arithmetic> OffsetValue{};
  // The generators as they stood after mixing; every run restarts from here.
  EnvReal<Arithmetic> ShuffleStart{};
  EnvReal<Arithmetic> OffsetStart{};
  // Positions 0..255 hold InverseTable, 256..511 SubstitutionTable. While the key schedule
  // runs, 0..255 are the pool of values not drawn yet.
  std::array<uint8_t, 512> table{};
  // Set by every successful key schedule, never reset.
  bool Ready = false;

  uint8_t InverseTable(uint8_t cipher) const { return table[cipher]; }
  uint8_t SubstitutionTable(uint8_t shifted) const { return table[256 + shifted]; }
};

}  // namespace kelvo
