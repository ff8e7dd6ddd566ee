#include "cli/version_text.h"

#include <cstdint>
#include <cstring>

#include "cipher/x87_arithmetic.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

#ifndef KELVO_VERSION
#define KELVO_VERSION "unknown"
#endif

namespace kelvo {
namespace {

// The last bits of the x87 tangent and logarithm are the processor maker's, so the vendor and
// family say whose arithmetic a container written here carries.
std::string ProcessorFamily() {
#if defined(__x86_64__) || defined(__i386__)
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (__get_cpuid(0, &eax, &ebx, &ecx, &edx) == 0) return "unknown processor";
  char vendor[13] = {};
  std::memcpy(vendor, &ebx, 4);
  std::memcpy(vendor + 4, &edx, 4);
  std::memcpy(vendor + 8, &ecx, 4);
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return vendor;
  // The extended family counts only on top of base family 0xF.
  unsigned family = (eax >> 8) & 0xF;
  if (family == 0xF) family += (eax >> 20) & 0xFF;
  return std::string(vendor) + " family " + std::to_string(family);
#else
  return "";
#endif
}

}  // namespace

std::string X87ArithmeticInUse() {
  if (!kX87Available) return "software model";
  return "native x87 (" + ProcessorFamily() + ")";
}

std::string KelvoVersionText() {
  return std::string("kelvo ") + KELVO_VERSION + "\nx87 arithmetic: " + X87ArithmeticInUse() +
         "\n";
}

}  // namespace kelvo
