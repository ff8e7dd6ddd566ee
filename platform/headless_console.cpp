#include "platform/headless_console.h"

namespace kelvo {

void MemoryDisplay::Show(const CellScreen& screen, int cursor_column, int cursor_row) {
  screen_ = screen;
  cursor_column_ = cursor_column;
  cursor_row_ = cursor_row;
}

void ScriptedInput::Type(std::string_view cp437) {
  for (char c : cp437) keys_.push_back(Key{static_cast<uint8_t>(c), 0});
}

Key ScriptedInput::ReadKey() {
  if (keys_.empty()) throw ScriptExhausted();
  const Key key = keys_.front();
  keys_.pop_front();
  return key;
}

}  // namespace kelvo
