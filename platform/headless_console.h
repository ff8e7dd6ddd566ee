#pragma once
// The console without a terminal: a display that keeps what it was shown and a keyboard that
// plays a script, so tests can drive a program and read its screen.

#include <cstdint>
#include <deque>
#include <exception>
#include <string_view>

#include "platform/console.h"

namespace kelvo {

class MemoryDisplay : public DisplayAdapter {
 public:
  void Show(const CellScreen& screen, int cursor_column, int cursor_row) override;
  void Bell() override { ++bells_; }
  void Suspend() override { ++suspends_; }
  void Resume() override { ++resumes_; }
  void SetCursorVisible(bool visible) override { cursor_visible_ = visible; }

  // The last screen shown and its cursor (screen positions).
  const CellScreen& screen() const { return screen_; }
  int cursor_column() const { return cursor_column_; }
  int cursor_row() const { return cursor_row_; }
  int bells() const { return bells_; }
  int suspends() const { return suspends_; }
  int resumes() const { return resumes_; }
  bool cursor_visible() const { return cursor_visible_; }

 private:
  CellScreen screen_;
  int cursor_column_ = 1, cursor_row_ = 1;
  int bells_ = 0, suspends_ = 0, resumes_ = 0;
  bool cursor_visible_ = true;
};

// Thrown by ScriptedInput::ReadKey when the script has run out, so a test can leave a program's
// key loop.
class ScriptExhausted : public std::exception {
 public:
  const char* what() const noexcept override { return "the key script has run out"; }
};

class ScriptedInput : public InputAdapter {
 public:
  // Each CP437 byte as one key.
  void Type(std::string_view cp437);
  void Press(Key key);
  void PressExtended(uint8_t scan_code) { Press(Key{0, scan_code}); }
  // A mouse press and its release at a screen position; ReadKey and KeyWaiting pass over them,
  // as a terminal's keyboard reading does.
  void Click(int column, int row, uint8_t buttons = kLeftButton);
  // The press or the release alone.
  void MouseDown(int column, int row, uint8_t buttons = kLeftButton);
  void MouseUp(int column, int row, uint8_t buttons = kLeftButton);

  Key ReadKey() override;
  bool KeyWaiting() override;
  InputEvent ReadEvent() override;

 private:
  std::deque<InputEvent> events_;
};

}  // namespace kelvo
