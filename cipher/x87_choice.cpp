/*
 * Settles once per process which x87 arithmetic runs and explains a bad KELVO_X87. The choice sits
 * in one atomic: UseX87 stores into it outright, while X87InUse fills it on first use from the
 * variable or, failing that, from what the processor supports. The variable is judged in one
 * place, X87VariableFaultFound, which both the message functions and X87InUse consult, so a value
 * reported as faulty is also one that is not followed.
 */
#include "cipher/x87_choice.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace kelvo {
namespace {

constexpr char kVariable[] = "KELVO_X87";

std::atomic<int> chosen{-1};  // -1: not chosen, else an X87Implementation

#if defined(__x86_64__) || defined(__i386__)
// CPUID leaf 0 gives the vendor name in the order ebx, edx, ecx; the thirteenth byte stays zero
// and ends the string.
std::string ProcessorFamily() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (__get_cpuid(0, &eax, &ebx, &ecx, &edx) == 0) return "unknown processor";
  char vendor[13] = {};
  std::memcpy(vendor, &ebx, 4);
  std::memcpy(vendor + 4, &edx, 4);
  std::memcpy(vendor + 8, &ecx, 4);
  __get_cpuid(1, &eax, &ebx, &ecx, &edx);
  const unsigned base = (eax >> 8) & 0xF;
  // The extended family counts only when the base field is full: base 15 with extended 11 gives
  // family 26, while base 6 stays 6.
  const unsigned family = base == 0xF ? base + ((eax >> 20) & 0xFF) : base;
  return std::string(vendor) + " family " + std::to_string(family);
}
#endif

// KELVO_X87 and what is wrong with it, in the caller's words for each fault.
std::optional<std::string> WordedFault(std::string_view unknown_name,
                                       std::string_view no_native_unit) {
  // Each wording is appended directly to the variable's name, so it must bring its own leading
  // space or "=".
  const std::optional<X87VariableFault> fault = X87VariableFaultFound();
  if (!fault) return std::nullopt;
  return kVariable +
         std::string(*fault == X87VariableFault::kUnknownName ? unknown_name : no_native_unit);
}

}  // namespace

bool NativeX87Available() {
#if defined(__x86_64__) || defined(__i386__)
  return __builtin_cpu_supports("sse3");
#else
  return false;
#endif
}

std::optional<X87Implementation> ParseX87Implementation(std::string_view name) {
  if (name == "native") return X87Implementation::kNative;
  if (name == "model") return X87Implementation::kModel;
  return std::nullopt;
}

std::optional<X87VariableFault> X87VariableFaultFound() {
  const char* value = std::getenv(kVariable);
  if (value == nullptr) return std::nullopt;
  const std::optional<X87Implementation> asked = ParseX87Implementation(value);
  if (!asked) return X87VariableFault::kUnknownName;
  if (*asked == X87Implementation::kNative && !NativeX87Available()) {
    return X87VariableFault::kNoNativeUnit;
  }
  return std::nullopt;
}

std::optional<std::string> X87VariableProblem() {
  return WordedFault(" must be 'native' or 'model'",
                     "=native: this processor has no x87 unit with fisttp");
}

std::optional<std::string> X87VariableProblemInGerman() {
  return WordedFault(" muss 'native' oder 'model' sein",
                     "=native: dieser Prozessor hat keine x87-Einheit mit fisttp");
}

X87Implementation X87InUse() {
  int in_use = chosen.load(std::memory_order_acquire);
  if (in_use < 0) {
    const char* value = std::getenv(kVariable);
    std::optional<X87Implementation> asked;
    // A faulty value is passed over silently here and the default applies; telling the user is
    // left to the callers of X87VariableProblem.
    if (value != nullptr && !X87VariableFaultFound()) asked = ParseX87Implementation(value);
    const X87Implementation implementation =
        asked.value_or(NativeX87Available() ? X87Implementation::kNative : X87Implementation::kModel);
    int expected = -1;
    // Only an unset choice is replaced. If another thread or UseX87 stored one since the load
    // above, the exchange fails and the reload returns that one, so concurrent first callers
    // agree.
    chosen.compare_exchange_strong(expected, static_cast<int>(implementation));
    in_use = chosen.load(std::memory_order_acquire);
  }
  return static_cast<X87Implementation>(in_use);
}

void UseX87(X87Implementation implementation) {
  chosen.store(static_cast<int>(implementation), std::memory_order_release);
}

std::string X87Description(X87Implementation implementation) {
#if defined(__x86_64__) || defined(__i386__)
  if (implementation == X87Implementation::kNative) return "native x87 (" + ProcessorFamily() + ")";
#endif
  (void)implementation;
  return "x87 model (exact operations, correctly rounded tangent and logarithm)";
}

}  // namespace kelvo
