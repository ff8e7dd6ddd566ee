#pragma once
// EnvironmentCode: the version 2.1 and the coprocessor kind in one byte, and its display.

#include <cstdint>
#include <string>
#include <string_view>

namespace kelvo {

// Version 2.1: major in bits 3..5, minor in bits 0..2.
inline constexpr uint8_t kVersionByte = 0x11;

// Bits 7..5 major version, 4..2 minor version, 1..0 coprocessor kind: 0x44 software reals,
// 0x45 8087, 0x46 80287, 0x47 80387 or later.
constexpr uint8_t EnvironmentCode(uint8_t coprocessor_kind) {
  return static_cast<uint8_t>(kVersionByte * 4 + coprocessor_kind);
}

enum class VersionTextForm {
  kFullScreen,   // "label : Version 2.1, mit 80387+ - Prozessor"
  kMenuGerman,   // ten blanks, "label : Version 2.1, mit 80387 - Prozessor"
  kMenuEnglish,  // ten blanks, "label : version 2.1, with 80387 processor"
};

// The code as text, in code page 437. The menu forms are one screen line without its line end.
std::string VersionText(VersionTextForm form, std::string_view label, uint8_t code);

}  // namespace kelvo
