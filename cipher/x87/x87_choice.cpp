/*
 * Settles two process-wide choices, the x87 implementation and the last bits written, and words
 * what is wrong with the environment variables that ask for them. Each choice sits in an atomic
 * that starts at -1; the first reader fills it from its variable or a fallback, and later readers
 * get the stored value. A command line's choice is stored directly and wins over the variable. A
 * variable with a fault is passed over silently when a choice is settled, so a program that wants
 * to tell its user has to ask for the problem text itself.
 */
#include "cipher/x87/x87_choice.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace kelvo {
namespace {

constexpr char kVariable[] = "KELVO_X87";
constexpr char kBitsVariable[] = "KELVO_X87_BITS";

std::atomic<int> chosen{-1};   // -1: not chosen, else an X87Implementation
std::atomic<int> written{-1};  // -1: not chosen, else an X87LastBits

#if defined(__x86_64__) || defined(__i386__)
std::string ProcessorFamily() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (__get_cpuid(0, &eax, &ebx, &ecx, &edx) == 0) return "unknown processor";
  char vendor[13] = {};
  // CPUID leaf 0 gives the twelve vendor letters in the order EBX, EDX, ECX; the thirteenth byte
  // stays 0 and ends the string.
  std::memcpy(vendor, &ebx, 4);
  std::memcpy(vendor + 4, &edx, 4);
  std::memcpy(vendor + 8, &ecx, 4);
  __get_cpuid(1, &eax, &ebx, &ecx, &edx);
  const unsigned base = (eax >> 8) & 0xF;
  // The extended family is added only when the base field is full: base 15 with extended 11 gives
  // family 26, while base 6 stays 6.
  const unsigned family = base == 0xF ? base + ((eax >> 20) & 0xFF) : base;
  return std::string(vendor) + " family " + std::to_string(family);
}
#endif

// Each fault after the variable's name, in the caller's words; in X87VariableFault's order.
using FaultWords = std::string_view[5];

std::optional<std::string> Worded(std::optional<X87VariableFault> fault, const FaultWords& words) {
  if (!fault) return std::nullopt;
  const bool bits =
      *fault == X87VariableFault::kUnknownBits || *fault == X87VariableFault::kNoUnitForBits;
  // The enumerator's value is the index into the words, so a fault added to or moved in the enum
  // needs the same change in both word lists.
  return (bits ? kBitsVariable : kVariable) + std::string(words[static_cast<int>(*fault)]);
}

constexpr FaultWords kEnglishWords = {
    " must be 'native' or 'model'", "=native: this processor has no x87 unit",
    "=native: this processor's x87 unit lacks fisttp", " must be 'rounded' or 'unit'",
    "=unit: this processor has no x87 unit"};
constexpr FaultWords kGermanWords = {
    " muss 'native' oder 'model' sein", "=native: dieser Prozessor hat keine x87-Einheit",
    "=native: der x87-Einheit dieses Prozessors fehlt fisttp", " muss 'rounded' oder 'unit' sein",
    "=unit: dieser Prozessor hat keine x87-Einheit"};

// A variable's value as `parse` reads it, or nothing when it is unset or no known name.
template <class Parse>
auto Asked(const char* variable, Parse parse) -> decltype(parse(std::string_view{})) {
  const char* value = std::getenv(variable);
  if (value == nullptr) return std::nullopt;
  return parse(value);
}

}  // namespace

bool X87UnitPresent() {
#if defined(__x86_64__) || defined(__i386__)
  return true;
#else
  return false;
#endif
}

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

std::optional<X87LastBits> ParseX87LastBits(std::string_view name) {
  if (name == "rounded") return X87LastBits::kCorrectlyRounded;
  if (name == "unit") return X87LastBits::kUnit;
  return std::nullopt;
}

std::optional<X87VariableFault> UnusableHere(X87Implementation implementation) {
  if (implementation == X87Implementation::kModel) return std::nullopt;
  // Asked before fisttp, because NativeX87Available is also false where there is no unit at all,
  // and the fault named would then be the wrong one.
  if (!X87UnitPresent()) return X87VariableFault::kNoUnit;
  if (!NativeX87Available()) return X87VariableFault::kNoFisttp;
  return std::nullopt;
}

std::optional<X87VariableFault> UnusableHere(X87LastBits last_bits) {
  // Only the unit itself matters for the last bits; fisttp serves Int, Frac and Trunc, so its
  // absence is no fault here.
  if (last_bits == X87LastBits::kUnit && !X87UnitPresent()) return X87VariableFault::kNoUnitForBits;
  return std::nullopt;
}

std::optional<X87VariableFault> X87VariableFaultFound(X87Variable variable) {
  if (variable == X87Variable::kImplementation) {
    // Asked gives nullopt both for an unset variable and for an unknown name, so the unset case,
    // which is no fault, is told apart first.
    if (std::getenv(kVariable) == nullptr) return std::nullopt;
    const std::optional<X87Implementation> asked = Asked(kVariable, ParseX87Implementation);
    return asked ? UnusableHere(*asked) : X87VariableFault::kUnknownName;
  }
  if (std::getenv(kBitsVariable) == nullptr) return std::nullopt;
  const std::optional<X87LastBits> asked = Asked(kBitsVariable, ParseX87LastBits);
  return asked ? UnusableHere(*asked) : X87VariableFault::kUnknownBits;
}

std::optional<X87VariableFault> X87VariableFaultFound() {
  // With both variables at fault only this one is reported; the other shows once it is mended.
  if (const auto fault = X87VariableFaultFound(X87Variable::kImplementation)) return fault;
  return X87VariableFaultFound(X87Variable::kLastBits);
}

std::optional<std::string> X87VariableProblem() {
  return Worded(X87VariableFaultFound(), kEnglishWords);
}

std::optional<std::string> X87VariableProblem(X87Variable variable) {
  return Worded(X87VariableFaultFound(variable), kEnglishWords);
}

std::optional<std::string> X87VariableProblemInGerman() {
  return Worded(X87VariableFaultFound(), kGermanWords);
}

namespace {

// The choice `slot` holds: settled on first use from its variable where that is fine, else
// `fallback`, unless a command line chose first.
template <class Choice, class Parse>
Choice Settled(std::atomic<int>& slot, X87Variable variable, const char* name, Parse parse,
               Choice fallback) {
  int settled = slot.load(std::memory_order_acquire);
  if (settled < 0) {
    std::optional<Choice> asked;
    // A known name can still be unusable here, such as native without a unit, so the fault check
    // comes before the value is taken.
    if (!X87VariableFaultFound(variable)) asked = Asked(name, parse);
    int expected = -1;
    // Stores only while the slot is still -1, so a choice made meanwhile by another thread or by a
    // command line is kept.
    slot.compare_exchange_strong(expected, static_cast<int>(asked.value_or(fallback)));
    // Read again because the exchange may have lost; every caller then returns the value that was
    // stored, not its own candidate.
    settled = slot.load(std::memory_order_acquire);
  }
  return static_cast<Choice>(settled);
}

}  // namespace

X87Implementation X87InUse() {
  return Settled(chosen, X87Variable::kImplementation, kVariable, ParseX87Implementation,
                 NativeX87Available() ? X87Implementation::kNative : X87Implementation::kModel);
}

void UseX87(X87Implementation implementation) {
  // Overwrites whatever is there, even a choice already settled, so values computed before this
  // call may have used the other implementation.
  chosen.store(static_cast<int>(implementation), std::memory_order_release);
}

X87LastBits X87LastBitsWritten() {
  return Settled(written, X87Variable::kLastBits, kBitsVariable, ParseX87LastBits,
                 X87LastBits::kCorrectlyRounded);
}

void WriteX87LastBits(X87LastBits last_bits) {
  written.store(static_cast<int>(last_bits), std::memory_order_release);
}

std::string X87Description(X87Implementation implementation) {
#if defined(__x86_64__) || defined(__i386__)
  if (implementation == X87Implementation::kNative) return "native x87 (" + ProcessorFamily() + ")";
#endif
  (void)implementation;
  return "x87 model (exact operations in software)";
}

std::string X87LastBitsDescription(X87LastBits last_bits) {
  if (last_bits == X87LastBits::kUnit) return "this unit's own (as this processor family writes)";
  return "correctly rounded (the same on every processor)";
}

}  // namespace kelvo
