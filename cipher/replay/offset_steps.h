#pragma once
// The recording's inner loop: the generator step and one stored byte, nothing more, so the value
// stays in its register and the loop runs as fast as the bare step chain.

#include <cstddef>
#include <cstdint>

#include "cipher/cipher_engine.h"

namespace kelvo {

// Steps `value` up to `count` (> 0) times, storing each offset. Stops early after a state of
// offset 0 (the kind every rare state is of) or one whose value equals `watched`, so that the
// caller can look at it. Returns the steps made; `value` is then the last state.
template <class Arithmetic>
[[gnu::noinline]] size_t RecordSteps(EnvReal<Arithmetic>& value, const EnvReal<Arithmetic> watched,
                                     uint8_t* offsets, size_t count) {
  using A = Arithmetic;
  EnvReal<A> current = value;
  size_t made = 0;
  while (made < count) {
    current = NextOffsetValue<A>(current);
    const int offset = OffsetOf<A>(current);
    offsets[made++] = static_cast<uint8_t>(offset);
    if (offset == 0 || A::Equal(current, watched)) break;
  }
  value = current;
  return made;
}

}  // namespace kelvo
