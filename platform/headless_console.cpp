/*
 * Plays a queue of scripted keys and mouse events in the order they were added, and keeps a record
 * of the last screen shown. ReadKey is built on ReadEvent, so it discards mouse events up to the
 * next key and throws ScriptExhausted when the queue runs out first.
 */
#include "platform/headless_console.h"

namespace kelvo {

void MemoryDisplay::Show(const CellScreen& screen, int cursor_column, int cursor_row) {
  screen_ = screen;
  cursor_column_ = cursor_column;
  cursor_row_ = cursor_row;
}

void ScriptedInput::Type(std::string_view cp437) {
  for (char c : cp437) Press(Key{static_cast<uint8_t>(c), 0});
}

void ScriptedInput::Press(Key key) { events_.push_back(InputEvent{InputEvent::Kind::kKey, key, {}}); }

void ScriptedInput::Click(int column, int row, uint8_t buttons) {
  MouseDown(column, row, buttons);
  MouseUp(column, row, buttons);
}

void ScriptedInput::MouseDown(int column, int row, uint8_t buttons) {
  events_.push_back(
      InputEvent{InputEvent::Kind::kMouse, {}, MouseClick{column, row, buttons, false}});
}

void ScriptedInput::MouseUp(int column, int row, uint8_t buttons) {
  events_.push_back(
      InputEvent{InputEvent::Kind::kMouse, {}, MouseClick{column, row, buttons, true}});
}

Key ScriptedInput::ReadKey() {
  for (;;) {
    const InputEvent event = ReadEvent();
    if (event.kind == InputEvent::Kind::kKey) return event.key;
  }
}

bool ScriptedInput::KeyWaiting() {
  while (!events_.empty() && events_.front().kind == InputEvent::Kind::kMouse) events_.pop_front();
  return !events_.empty();
}

InputEvent ScriptedInput::ReadEvent() {
  if (events_.empty()) throw ScriptExhausted();
  const InputEvent event = events_.front();
  events_.pop_front();
  return event;
}

}  // namespace kelvo
