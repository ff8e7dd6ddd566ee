/*
 * Shows the modal boxes that stand between a run and its files: a failed open, an existing target,
 * and a source and target that are the same file. The last two return an answer for the caller to
 * act on; nothing is opened or written here.
 */
#include "fullscreen/run_guards.h"

#include <algorithm>

#include "fullscreen/message_box.h"
#include "platform/app.h"
#include "platform/code_page.h"
#include "platform/dialogs.h"
#include "platform/paths.h"

namespace kelvo {
namespace {

// The columns inside the warning's frame; a longer name shows as "..." and its end.
constexpr int kInsideLeft = 1, kInsideRight = 67;
constexpr size_t kLongestShownName = kInsideRight - kInsideLeft;
constexpr size_t kShownTail = kLongestShownName - 3;

}  // namespace

void OpenErrorMessage(const std::string& name) {
  MessageBox(std::string("   ") + kOpenErrorHeading + "\r\r          \"" + NamePart(name) + "\"",
             mfError | mfOKButton);
}

uint16_t ConfirmOverwrite(const std::string& name) {
  // A name of 70 characters becomes "..." and its last 63, which makes 66, the full inside width.
  const std::string shown =
      name.size() > kLongestShownName ? "..." + name.substr(name.size() - kShownTail) : name;
  const int half = static_cast<int>(shown.size()) / 2;
  Dialog dialog(Rect(5, 8, 73, 17), "  Warnung  ");
  dialog.Own(std::make_unique<StaticText>(Rect(7, 1, 60, 2),
                                          "Es wurde eine Datei gew\x84hlt, die bereits existiert :"));
  // Centres the name around column 34: 5 characters give half = 2 and columns 32 to 36. At 66
  // characters the right edge would be 68 and is held at 67.
  dialog.Own(std::make_unique<StaticText>(
      Rect(std::max(34 - half, kInsideLeft), 2, std::min(35 + half, kInsideRight), 3), shown));
  dialog.Own(std::make_unique<StaticText>(Rect(14, 4, 60, 5), "Soll die Datei \x81" "berschrieben werden ?"));
  dialog.Own(std::make_unique<Button>(Rect(37, 6, 58, 8), "Nein, ~a~bbrechen", cmCancel, false));
  dialog.Own(std::make_unique<Button>(Rect(8, 6, 31, 8), "Ja, ~\x81~berschreiben", cmOK, true));
  Program& program = *Program::application;
  // Any result other than cmOK counts as a refusal, so closing the box in another way doesn't
  // overwrite the file.
  return program.ExecView(program.desktop(), dialog) == cmOK ? cmOK : cmCancel;
}

bool SameNameCheck(const std::string& source, const std::string& target) {
  if (!IsSameFile(Cp437ToUtf8(source), Cp437ToUtf8(target))) return false;
  MessageBox(kSameNameText, mfError | mfOKButton);
  return true;
}

}  // namespace kelvo
