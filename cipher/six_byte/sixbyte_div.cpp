#include "cipher/six_byte/sixbyte_div.h"

namespace kelvo::sixbyte {

uint64_t DivWords(uint64_t a, uint64_t b) { return Pack(DivUnpacked(Unpack(a), Unpack(b))); }

}  // namespace kelvo::sixbyte
