#pragma once
// Failures that carry the operating system's reason, worded like every other message.

#include <string>
#include <string_view>

#include "platform/outcome.h"
#include "platform/system_reason.h"

namespace kelvo {

// Text fit for one line on a terminal: each control character shown as '?', so that a name
// can neither break the line nor send the terminal an escape sequence. That includes the C1
// controls in UTF-8 (C2 80..C2 9F), which a UTF-8 terminal obeys as ESC sequences.
inline std::string Printable(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const bool c1 = byte == 0xC2 && i + 1 < text.size() &&
                    (static_cast<unsigned char>(text[i + 1]) & 0xE0) == 0x80;
    if (c1) ++i;
    shown += (byte < 0x20 || byte == 0x7F || c1) ? '?' : text[i];
  }
  return shown;
}

// A file name as it appears inside a one-line message: quoted and printable.
inline std::string Quoted(std::string_view name) {
  std::string quoted = "'";
  quoted += Printable(name);
  return quoted += '\'';
}

// "what: reason", with the system's reason as SystemReason() words it.
inline Failure SystemFailure(std::string what, int error_number) {
  return Failure{std::move(what) + ": " + SystemReason(error_number), error_number};
}

}  // namespace kelvo
