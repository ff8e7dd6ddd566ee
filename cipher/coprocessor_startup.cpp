#include "cipher/coprocessor_startup.h"

#include <cstring>

#include "cipher/x87_model_arithmetic.h"

namespace kelvo {
namespace {

// The value of the first entry "87=...", or null.
const char* Variable87(const char* const* envp) {
  if (envp == nullptr) return nullptr;
  for (; *envp != nullptr; ++envp) {
    if (std::strncmp(*envp, "87=", 3) == 0) return *envp + 3;
  }
  return nullptr;
}

}  // namespace

uint8_t StartupCoprocessorKind(const char* const* envp) {
  // Without an x87 the software model answers for it, so the probe always finds one.
  const char* value = Variable87(envp);
  const bool present = value == nullptr || value[0] == 'Y' || value[0] == 'y';
  return present ? X87ModelArithmetic::kCoprocessorKind : 0;
}

}  // namespace kelvo
