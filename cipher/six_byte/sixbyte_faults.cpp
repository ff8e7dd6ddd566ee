#include "cipher/six_byte/six_byte_real.h"

namespace kelvo {

// Thread-local so that tests and any parallel key schedules never see each other's faults.
ArithmeticFaults& SixByteFaults() {
  thread_local ArithmeticFaults faults;
  return faults;
}

}  // namespace kelvo
