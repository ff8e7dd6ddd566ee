#include "cipher/six_byte/sixbyte_round_pack.h"

namespace kelvo::sixbyte {

namespace {

__extension__ using Uint128 = unsigned __int128;

constexpr uint64_t kLow24 = (1ull << 24) - 1;

// Product field of a significand with one whose low 24 bits are zero, given by its top 16
// bits w. The last term uses (w div 256) * low byte where the exact product has
// w * low byte / 256, so the field's low bits may differ from the exact product's; the
// cipher's bytes depend on that.
uint64_t ShortProductField(uint64_t w, uint64_t other) {
  const uint64_t high = other >> 24;
  const uint64_t middle = (other >> 8) & 0xFFFF;
  const uint64_t low = other & 0xFF;
  return (high * w << 16) + middle * w + (w >> 8) * low;
}

// Top 48 bits of the 96-bit product of the two significands, each widened by 8 zero bits
// (the short path where one operand allows it, the first tested first). The top bit is bit
// 47 or 46.
uint64_t ProductField(uint64_t a, uint64_t b) {
  if ((a & kLow24) == 0) return ShortProductField(a >> 24, b);
  if ((b & kLow24) == 0) return ShortProductField(b >> 24, a);
  return static_cast<uint64_t>((Uint128{a} * b) >> 32);
}

Unpacked MulUnpacked(Unpacked a, Unpacked b) {
  if (a.exponent == 0 || b.exponent == 0) return {};
  const uint64_t field = ProductField(a.significand, b.significand);
  // Two significands in [1, 2) give a field in [1, 4) on the scale of 2^46, hence bias - 1.
  // The bit shifted in when normalising is 0: the product was cut first.
  const int normalise = NormaliseShift(field);
  return RoundPack(a.negative != b.negative, a.exponent + b.exponent - (kBias - 1) - normalise,
                   field << normalise);
}

}  // namespace

uint64_t MulWords(uint64_t a, uint64_t b) { return Pack(MulUnpacked(Unpack(a), Unpack(b))); }

}  // namespace kelvo::sixbyte
