#include "cipher/six_byte/sixbyte_add.h"

namespace kelvo::sixbyte {

uint64_t AddWords(uint64_t a, uint64_t b) { return Pack(AddUnpacked(Unpack(a), Unpack(b))); }

}  // namespace kelvo::sixbyte
