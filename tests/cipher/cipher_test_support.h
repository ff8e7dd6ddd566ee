#pragma once
// Small helpers shared by the cipher tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "cipher/x87_choice.h"

namespace kelvo::testing {

inline std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Every x87 arithmetic this processor can run: the model, and the unit where there is one.
inline std::vector<X87Implementation> X87ImplementationsHere() {
  if (!NativeX87Available()) return {X87Implementation::kModel};
  return {X87Implementation::kNative, X87Implementation::kModel};
}

// One x87 arithmetic for a scope, then the one before again.
class ScopedX87 {
 public:
  explicit ScopedX87(X87Implementation implementation) : previous_(X87InUse()) {
    UseX87(implementation);
  }
  ~ScopedX87() { UseX87(previous_); }
  ScopedX87(const ScopedX87&) = delete;
  ScopedX87& operator=(const ScopedX87&) = delete;

 private:
  X87Implementation previous_;
};

// An operation, and whether it must leave a fault the engine reads.
struct FaultCase {
  const char* label;
  std::function<void()> run;
  bool faults;
};

// Each case from no fault: Faulted() as the case says, and false again after ClearFaults().
template <class Arithmetic>
void ExpectFaults(std::span<const FaultCase> cases) {
  for (const FaultCase& c : cases) {
    Arithmetic::ClearFaults();
    c.run();
    EXPECT_EQ(Arithmetic::Faulted(), c.faults) << c.label;
    Arithmetic::ClearFaults();
    EXPECT_FALSE(Arithmetic::Faulted()) << "cleared after " << c.label;
  }
}

}  // namespace kelvo::testing
