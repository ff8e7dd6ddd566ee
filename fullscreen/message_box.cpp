/*
 * Builds a message dialog from a flag word, runs it modally on the application's desktop and
 * returns the command that closed it. Program::application must therefore be set before a box is
 * shown.
 */
#include "fullscreen/message_box.h"

#include <memory>
#include <vector>

#include "platform/views/app.h"
#include "platform/views/dialogs.h"

namespace kelvo {
namespace {

// Indexed by the lowest two flag bits, so the order must match the mf title constants.
constexpr const char* kTitles[4] = {"Warnung", "Fehler", "Information", "Best\x84tigen"};
struct ButtonKind {
  const char* label;
  uint16_t command;
};
// Entry i belongs to flag bit 8 + i; reordering the entries would give callers the wrong buttons.
constexpr ButtonKind kButtons[4] = {
    {"~J~a", cmYes}, {"~N~ein", cmNo}, {"~A~bbruch", cmCancel}, {"~W~eiter", cmOK}};
constexpr int kButtonWidth = 13;
constexpr int kButtonHeight = 2;
constexpr int kButtonGap = 2;
constexpr int kBoxWidth = 40;
constexpr int kBoxHeight = 9;

}  // namespace

uint16_t MessageBoxRect(const Rect& bounds, std::string_view text, uint16_t flags) {
  Dialog dialog(bounds, kTitles[flags & 3]);
  const int width = bounds.Width(), height = bounds.Height();
  dialog.Own(std::make_unique<StaticText>(Rect(3, 2, width - 2, height - 3), std::string(text)));
  std::vector<int> chosen;
  // Starting one gap below zero cancels the gap counted for the first button. Two buttons give -2
  // + 15 + 15 = 28, so in a box 40 wide they start at columns 6 and 21.
  int x = -kButtonGap;
  for (int i = 0; i < 4; ++i) {
    if ((flags & (0x0100 << i)) == 0) continue;
    chosen.push_back(i);
    x += kButtonWidth + kButtonGap;
  }
  // The buttons stand centred, two columns apart.
  x = (width - x) / 2;
  for (int i : chosen) {
    dialog.Own(std::make_unique<Button>(Rect(x, height - 3, x + kButtonWidth, height - 3 + kButtonHeight),
                                        kButtons[i].label, kButtons[i].command, false));
    x += kButtonWidth + kButtonGap;
  }
  dialog.SelectFirst();
  Program& program = *Program::application;
  return program.ExecView(program.desktop(), dialog);
}

uint16_t MessageBox(std::string_view text, uint16_t flags) {
  const Desktop& desktop = Program::application->desktop();
  const int left = (desktop.Width() - kBoxWidth) / 2;
  const int top = (desktop.Height() - kBoxHeight) / 2;
  return MessageBoxRect(Rect(left, top, left + kBoxWidth, top + kBoxHeight), text, flags);
}

}  // namespace kelvo
