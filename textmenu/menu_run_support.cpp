#include "textmenu/menu_run_support.h"

#include "platform/os/ending_signals.h"

namespace kelvo {

char ReadEitherKey(Console& console, char first, char second) {
  for (;;) {
    uint8_t key = console.ReadCharacter();
    if (key >= 'a' && key <= 'z') key = static_cast<uint8_t>(key - 'a' + 'A');
    if (key == first || key == second) return static_cast<char>(key);
  }
}

void ShowNameLine(Console& console, int row, std::string_view label, std::string_view name,
                  std::string_view end) {
  console.GotoXY(15, row);
  console.TextColor(kCyan);
  console.Write(label);
  console.TextColor(kLightGreen);
  console.Write(name);
  console.TextColor(kCyan);
  console.Write(end);
}

void ShowWorkingLine(Console& console, std::string_view text) {
  console.GotoXY(15, 15);
  console.TextColor(kCyan);
  console.WriteLn(text);
  console.Flush();
}

void ShowRunFailure(Console& console, int column, std::string_view message) {
  console.GotoXY(column, kRunFailureRow);
  console.TextColor(kLightMagenta);
  console.Write(message);
  console.ReadKey();
}

std::function<void(uint64_t)> RunPayloadProgress(MenuContext& menu) {
  // A look at the keys per block of the pass costs next to nothing.
  return [&menu](uint64_t bytes) {
    menu.progress.Advance(menu.console, bytes);
    if (menu.console.InterruptTyped()) EndAsInterrupted();
  };
}

}  // namespace kelvo
