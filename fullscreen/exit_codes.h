#pragma once
// kelvopro's exit codes. 0 to 5 and 255 are the DOS program's; the batch run's failures and the
// missing terminal are ours, above 5, so a script can tell them apart.

namespace kelvo {

inline constexpr int kUsageExitCode = 1;
inline constexpr int kUnknownOptionExitCode = 2;
inline constexpr int kNoSwitchExitCode = 3;
inline constexpr int kTooManyCommandsExitCode = 4;
// Batch mode: the password entry was left with ESC.
inline constexpr int kNoPasswordExitCode = 5;
// Batch mode: an open or write error, a warning or guard answered no, or ESC during the run
// (the wipe included).
inline constexpr int kRunFailedExitCode = 6;
inline constexpr int kWrongPasswordExitCode = 7;     // batch mode, deciphering
inline constexpr int kChangedContainerExitCode = 8;  // batch mode, deciphering: checksum differs
// -p outside code page 437, or a password the key schedule refuses.
inline constexpr int kUnusablePasswordExitCode = 9;
inline constexpr int kNoTerminalExitCode = 10;  // no terminal, or one that went away
// -u, -v, -e or -b names a file with a character outside code page 437: the main window could
// only hold another name.
inline constexpr int kUnusableNameExitCode = 11;
inline constexpr int kOutOfMemoryExitCode = 255;

}  // namespace kelvo
