/*
 * Numbers that link the controls on screen to the code behind them. The window builder gives a
 * button a cm value to send when it is pressed, and stores an hc value in a control's help_ctx as
 * its help context. The two groups use separate ranges, from 100 and from 1000, so a value shows
 * at once which group it belongs to.
 */
#pragma once
// kelvopro's commands and help contexts.

#include <cstdint>

namespace kelvo {

inline constexpr uint16_t cmChooseOriginal = 100;
inline constexpr uint16_t cmChooseEnciphered = 101;
inline constexpr uint16_t cmChooseDeciphered = 102;
inline constexpr uint16_t cmEncipher = 103;
inline constexpr uint16_t cmDecipher = 104;
inline constexpr uint16_t cmSetPassword = 105;
inline constexpr uint16_t cmViewOriginal = 106;
inline constexpr uint16_t cmViewEnciphered = 107;
inline constexpr uint16_t cmViewDeciphered = 108;
inline constexpr uint16_t cmViewOther = 109;
inline constexpr uint16_t cmAbout = 110;
inline constexpr uint16_t cmChooseViewer = 111;
inline constexpr uint16_t cmHelpIntro = 112;
inline constexpr uint16_t cmHelpCommandLine = 113;

// The sequence has gaps: 1009, 1010 and 1018 to 1022 have no constant here, so a value can't be
// found by counting down the list.
inline constexpr uint16_t hcPassword = 1000;
inline constexpr uint16_t hcEncipher = 1001;
inline constexpr uint16_t hcDecipher = 1002;
inline constexpr uint16_t hcOriginalName = 1003;
inline constexpr uint16_t hcEncipheredName = 1004;
inline constexpr uint16_t hcDecipheredName = 1005;
inline constexpr uint16_t hcFileNameMenu = 1006;
inline constexpr uint16_t hcDeleteBox = 1007;
inline constexpr uint16_t hcWipeMode = 1008;
inline constexpr uint16_t hcViewOriginal = 1011;
inline constexpr uint16_t hcViewEnciphered = 1012;
inline constexpr uint16_t hcViewDeciphered = 1013;
inline constexpr uint16_t hcViewOther = 1014;
inline constexpr uint16_t hcViewMenu = 1015;
inline constexpr uint16_t hcChooseViewer = 1016;
inline constexpr uint16_t hcCommandLine = 1017;
inline constexpr uint16_t hcQuit = 1023;
inline constexpr uint16_t hcHiSecBox = 1024;

// The history list the three file-name lines share.
inline constexpr uint8_t kNameHistory = 1;

}  // namespace kelvo
