#pragma once
// The coprocessor programs' start check: which CoprocessorKind they run with, 0 meaning they
// must not start. Printing the message and exiting is left to each program's main.

#include <cstdint>

namespace kelvo {

inline constexpr char kCoprocessorRequiredMessage[] = "Numeric co-processor required";
inline constexpr int kCoprocessorRequiredExitCode = 255;

// envp: the environment block, null-terminated (null counts as empty). A variable 87 decides
// without probing: a value beginning with Y or y means present, anything else (an empty value
// too) means absent. Without it the probe finds a coprocessor: the processor's x87 unit, or
// the software model where there is none.
uint8_t StartupCoprocessorKind(const char* const* envp);

}  // namespace kelvo
