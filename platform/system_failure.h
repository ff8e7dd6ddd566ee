#pragma once
// Failures that carry the operating system's reason, worded like every other message.

#include <string.h>

#include <string>
#include <string_view>

#include "platform/outcome.h"

namespace kelvo {

// Text fit for one line on a terminal: each control character shown as '?', so that a name
// can neither break the line nor send the terminal an escape sequence.
inline std::string Printable(std::string_view text) {
  std::string shown(text);
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return shown;
}

// A file name as it appears inside a one-line message: quoted and printable.
inline std::string Quoted(std::string_view name) {
  std::string quoted = "'";
  quoted += Printable(name);
  return quoted += '\'';
}

// "what: reason", with the system's reason ("No such file or directory") begun in lower case.
inline Failure SystemFailure(std::string what, int error_number) {
  char buffer[128];
  std::string reason = strerror_r(error_number, buffer, sizeof buffer);  // GNU form
  if (reason.size() > 1 && reason[0] >= 'A' && reason[0] <= 'Z' &&
      !(reason[1] >= 'A' && reason[1] <= 'Z')) {
    reason[0] = static_cast<char>(reason[0] - 'A' + 'a');
  }
  return Failure{std::move(what) + ": " + reason, error_number};
}

}  // namespace kelvo
