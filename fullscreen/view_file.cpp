#include "fullscreen/view_file.h"

#include "fullscreen/choose_file.h"
#include "fullscreen/message_box.h"
#include "platform/os/child_process.h"
#include "platform/os/code_page.h"
#include "platform/os/name_patterns.h"
#include "platform/os/paths.h"

namespace kelvo {
namespace {

constexpr char kChooseFirst[] = "*.*";

// Find-first with every attribute: an entry of the name, or any entry the wildcards match.
bool FileToViewExists(const std::string& pattern) {
  return EntryExists(pattern) || AnyEntryMatches(pattern, Backslash::kEscapes);
}

}  // namespace

void ViewFile(TCipherApp& app, std::string name) {
  if (name == kChooseFirst) {
    ChooseFile(name, true);
    if (name == kChooseFirst) return;
  }
  const std::string& viewer = app.options().Settings.ViewerName;
  if (!EntryExists(Cp437ToUtf8(viewer))) {
    MessageBox("Betrachterprogramm  \xAF" + viewer + "\xAE nicht gefunden", mfError | mfOKButton);
    return;
  }
  if (!FileToViewExists(Cp437ToUtf8(name))) {
    MessageBox("Datei nicht gefunden : " + name, mfError | mfOKButton);
    return;
  }
  const CellScreen saved = app.screen();
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      app.screen().At(column, row) = Cell{' ', app.progress().ConsoleAttribute};
    }
  }
  app.ShowScreen();
  app.display().Suspend();
  // Its exit status and a failure to start it are not looked at.
  RunChildProgram({Cp437ToUtf8(viewer), PathArgument(Cp437ToUtf8(name))});
  app.display().Resume();
  app.screen() = saved;
  app.ShowScreen();
}

}  // namespace kelvo
