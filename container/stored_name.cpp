#include "container/stored_name.h"

#include <algorithm>

#include "platform/code_page.h"

namespace kelvo {
namespace {

bool IsForbidden(uint8_t byte) {
  return byte < 0x20 || byte == 0x7F || byte == '/' || byte == '\\';
}

// The name as a message shows it: in UTF-8, each byte as the glyph the PC showed for it (a
// control byte too: 0x01 is ☺, 0x1B ←), so nothing reaches the terminal as a control; NUL,
// which has no glyph, as \x00.
std::string Quoted(std::string_view name) {
  std::string quoted = "'";
  for (const char c : name) {
    quoted += c == '\0' ? std::string("\\x00") : Cp437ToUtf8(std::string_view(&c, 1));
  }
  return quoted + "'";
}

}  // namespace

StoredNameField MakeStoredName(std::string_view cp437_name) {
  StoredNameField field;
  field.fill(layout::kStoredNamePadding);
  std::copy_n(cp437_name.begin(), std::min(cp437_name.size(), field.size()), field.begin());
  return field;
}

Outcome<std::string> StoredNameToCreate(const StoredNameField& field) {
  std::string name(field.begin(), field.end());
  name.erase(name.find_last_not_of(static_cast<char>(layout::kStoredNamePadding)) + 1);
  if (name.empty()) return Failure{"the container stores no name"};
  if (name == "." || name == "..") {
    return Failure{"the stored name " + Quoted(name) + " would leave the directory"};
  }
  if (std::any_of(name.begin(), name.end(),
                  [](char c) { return IsForbidden(static_cast<uint8_t>(c)); })) {
    return Failure{"the stored name " + Quoted(name) + " is not a plain file name"};
  }
  return name;
}

}  // namespace kelvo
