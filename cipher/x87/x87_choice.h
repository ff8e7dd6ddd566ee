#pragma once
// Which x87 arithmetic computes the coprocessor environment: the processor's own unit, or the
// software model (exact operations), which is the only one on a processor without an x87. Both
// give the same bits. Apart from that choice, which last bits the key schedule's partial
// tangents and logarithms have when a key is written: the correctly rounded ones, the same on
// every processor, or those of this processor's own unit.

#include <optional>
#include <string>
#include <string_view>

namespace kelvo {

enum class X87Implementation { kNative, kModel };
enum class X87LastBits { kCorrectlyRounded, kUnit };

// An x87 unit at all: on x86 the native Int, Frac and Trunc also need its fisttp (SSE3).
bool X87UnitPresent();
bool NativeX87Available();

// "native" or "model"; nullopt for anything else.
std::optional<X87Implementation> ParseX87Implementation(std::string_view name);
// "rounded" or "unit"; nullopt for anything else.
std::optional<X87LastBits> ParseX87LastBits(std::string_view name);

// What KELVO_X87 or KELVO_X87_BITS asks for is wrong: not a known name, or the unit where
// there is none; nullopt when both are unset or fine.
enum class X87VariableFault { kUnknownName, kNoUnit, kNoFisttp, kUnknownBits, kNoUnitForBits };
enum class X87Variable { kImplementation, kLastBits };  // KELVO_X87, KELVO_X87_BITS
std::optional<X87VariableFault> X87VariableFaultFound(X87Variable variable);
// Why this processor cannot take a choice, however it was asked for; nullopt when it can.
std::optional<X87VariableFault> UnusableHere(X87Implementation implementation);
std::optional<X87VariableFault> UnusableHere(X87LastBits last_bits);
std::optional<X87VariableFault> X87VariableFaultFound();  // either
// The fault in a message that names the variable: for kelvo and the English programs, and for
// the German ones.
std::optional<std::string> X87VariableProblem();
std::optional<std::string> X87VariableProblem(X87Variable variable);
std::optional<std::string> X87VariableProblemInGerman();

// The one in use: set by UseX87, else KELVO_X87 where it is fine, else native where available.
X87Implementation X87InUse();
// For a command-line choice; call before the first key is scheduled.
void UseX87(X87Implementation implementation);

// The last bits keys are written with: set by WriteX87LastBits, else KELVO_X87_BITS where it
// is fine, else the correctly rounded ones. Reading tries both and more, whatever this says.
X87LastBits X87LastBitsWritten();
// For a command-line choice; call before the first key is scheduled.
void WriteX87LastBits(X87LastBits last_bits);

// For --version and messages: "native x87 (AuthenticAMD family 26)", "x87 model".
std::string X87Description(X87Implementation implementation);
// "correctly rounded (the same on every processor)", "this unit's own (...)".
std::string X87LastBitsDescription(X87LastBits last_bits);

}  // namespace kelvo
