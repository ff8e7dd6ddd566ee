#pragma once
// Which x87 arithmetic computes the coprocessor environment: the processor's own unit, or the
// software model (exact operations, correctly rounded partial tangent and logarithm), which is
// the only one on a processor without an x87. Both give the same bits but for the last bit of
// some tangents and logarithms.

#include <optional>
#include <string>
#include <string_view>

namespace kelvo {

enum class X87Implementation { kNative, kModel };

// An x87 with fisttp (SSE3), which the native Int, Frac and Trunc use.
bool NativeX87Available();

// "native" or "model"; nullopt for anything else.
std::optional<X87Implementation> ParseX87Implementation(std::string_view name);

// What KELVO_X87 asks for is wrong: not a known name, or native where there is none; nullopt
// when it is unset or fine.
enum class X87VariableFault { kUnknownName, kNoNativeUnit };
std::optional<X87VariableFault> X87VariableFaultFound();
// The fault in a message that names the variable: for kelvo and the English programs, and for
// the German ones.
std::optional<std::string> X87VariableProblem();
std::optional<std::string> X87VariableProblemInGerman();

// The one in use: set by UseX87, else KELVO_X87 where it is fine, else native where available.
X87Implementation X87InUse();
// For a command-line choice; call before the first key is scheduled.
void UseX87(X87Implementation implementation);

// For --version and messages: "native x87 (AuthenticAMD family 26)", "x87 model".
std::string X87Description(X87Implementation implementation);

}  // namespace kelvo
