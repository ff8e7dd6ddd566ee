/*
 * Runs the full-screen application: it builds the views, turns events into commands and commands
 * into dialogs, runs or viewers, and keeps the progress bar and the ESC check of a run under way.
 * GetEvent filters first, then HandleEvent lets Program act and passes a command that is left to
 * DoCommand. During a run, ProgressStep draws cells and looks for ESC, and NextProgressStep tells
 * how far the run may go before the next such step.
 */
#include "fullscreen/cipher_app.h"

#include <algorithm>

#include "fullscreen/choose_file.h"
#include "fullscreen/commands.h"
#include "fullscreen/help_file_paths.h"
#include "fullscreen/message_box.h"
#include "fullscreen/password_entry.h"
#include "fullscreen/stop_key.h"
#include "fullscreen/view_file.h"
#include "platform/os/paths.h"
#include "platform/views/help.h"
#include "platform/views/menus.h"

namespace kelvo {
namespace {

// The clock is read once per this many payload bytes, keeping the per-byte path cheap.
constexpr int64_t kBytesPerClockReading = 1024;

}  // namespace

TCipherApp::TCipherApp(DisplayAdapter& display, InputAdapter& input, Options options,
                       BlockBuffer read_buffer, BlockBuffer write_buffer)
    : Program(display, input),
      options_{.Settings = std::move(options), .HelpFilePaths = HelpFilePathsFor(ExecutableDirectory())},
      session_(std::move(read_buffer), std::move(write_buffer)) {
  // The order matters: the controls must exist before PresetControls fills them, and StartupDone
  // stays false until the window is inserted, so HandleEvent does not call FollowDeleteBox before
  // that.
  Init();
  views_.BuildMainWindow();
  views_.BuildDialogs();
  views_.HelpOpen = false;
  views_.PresetControls(options_.Settings);
  desktop().Insert(*views_.MainWindow);
  options_.StartupDone = true;
  views_.WipeModeButtons->selected = views_.WipeModeButtons->value;
}

TCipherApp::~TCipherApp() = default;

std::string_view TCipherApp::GetPalette() const {
  // Static, because the returned view must outlive the call.
  static const std::string palette =
      std::string(kApplicationColourPalette) + std::string(kHelpColourEntries);
  return palette;
}

void TCipherApp::GetEvent(Event& event) {
  Program::GetEvent(event);
  if (event.what == Event::Kind::kCommand && event.command == cmHelp && !views_.HelpOpen) {
    // When no help file could be opened, the command is left in the event.
    if (ShowHelp(CurrentHelpCtx())) event.Clear();
  } else if (event.what == Event::Kind::kMouseDown && event.buttons != kLeftButton) {
    // Drops presses of other buttons, and also the left one pressed together with another.
    event.Clear();
  }
}

void TCipherApp::HandleEvent(Event& event) {
  Program::HandleEvent(event);
  // On every event, so the wipe-mode buttons follow the check box at once.
  if (options_.StartupDone) views_.FollowDeleteBox();
  if (event.what != Event::Kind::kCommand) return;
  DoCommand(event.command);
  event.Clear();
}

void TCipherApp::DoCommand(uint16_t command) {
  const auto choose_into = [](InputLine& line, bool pattern_from_extension) {
    std::string name = line.text();
    ChooseFile(name, pattern_from_extension);
    line.SetText(name);
  };
  switch (command) {
    case cmAbout:
      ExecView(*this, *views_.AboutDialog);
      break;
    case cmHelpIntro:
      ShowHelp(hcNoContext);
      break;
    case cmHelpCommandLine:
      ShowHelp(hcCommandLine);
      break;
    case cmChooseOriginal:
      choose_into(*views_.OriginalNameLine, false);
      break;
    case cmChooseEnciphered:
      choose_into(*views_.EncipheredNameLine, true);
      break;
    case cmChooseDeciphered:
      choose_into(*views_.DecipheredNameLine, false);
      break;
    case cmChooseViewer:
      ChooseFile(options_.Settings.ViewerName, true);
      break;
    case cmEncipher:
      EncipherCommand();
      break;
    case cmDecipher:
      DecipherCommand();
      break;
    case cmSetPassword:
      PasswordEntry(*this);
      break;
    case cmViewOriginal:
      ViewFile(*this, views_.OriginalNameLine->text());
      break;
    case cmViewEnciphered:
      ViewFile(*this, views_.EncipheredNameLine->text());
      break;
    case cmViewDeciphered:
      ViewFile(*this, views_.DecipheredNameLine->text());
      break;
    case cmViewOther:
      ViewFile(*this, "*.*");
      break;
  }
}

bool TCipherApp::ShowHelp(uint16_t context) {
  views_.HelpOpen = true;
  std::optional<HelpFile> file;
  for (const std::string& path : options_.HelpFilePaths) {
    if ((file = HelpFile::Open(path))) break;
  }
  if (!file) {
    MessageBox("Could not open help file.", mfError | mfOKButton);
  } else {
    HelpWindow window(*file, context);
    ExecView(*this, window);
  }
  views_.HelpOpen = false;
  return file.has_value();
}

bool TCipherApp::ProgressStep() {
  RunProgress& run = progress_;
  // The new mark is counted from the present position, so one pass is enough: with RunLength 4000,
  // count 201 passes mark 200, draws a cell and sets the mark to 401. Below 20 bytes the step is
  // 0, and each further byte draws a cell.
  while (run.ProgressCount > run.ProgressNextMark) {
    run.ProgressNextMark = run.RunLength / 20 + run.ProgressCount;
    if (run.ProgressColumn >= 1 && run.ProgressColumn <= kScreenColumns && run.ProgressRow >= 1 &&
        run.ProgressRow <= kScreenRows) {
      screen().At(run.ProgressColumn, run.ProgressRow) = Cell{' ', run.ConsoleAttribute};
    }
    ++run.ProgressColumn;
    ShowScreen();
    ReadWaitingKey();
  }
  if (run.ProgressCount % kBytesPerClockReading == 0 && run.EscapePoll.Due()) ReadWaitingKey();
  return run.AbortFlag;
}

int64_t TCipherApp::NextProgressStep(int64_t done) const {
  // After 1500 bytes the next clock reading is at (1 + 1) * 1024 = 2048. The lower of the two
  // positions must be returned: ProgressStep reads the clock only at exact multiples, so a jump
  // over one would miss that look for ESC.
  const int64_t next_clock_reading = (done / kBytesPerClockReading + 1) * kBytesPerClockReading;
  return std::min(progress_.ProgressNextMark + 1, next_clock_reading);
}

void TCipherApp::ReadWaitingKey() {
  // Takes at most one key per look; a key that does not stop the run is used up.
  if (input().KeyWaiting() && StopsRun(input().ReadKey())) progress_.Abort();
}

void TCipherApp::ClearForExit() {
  progress_.ConsoleAttribute = 0x07;
  // Screen cells count from 1, so both limits are included.
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column)
      screen().At(column, row) = Cell{' ', 0x07};
  }
  display().SetCursorVisible(true);
  display().Show(screen(), 1, 1);
}

}  // namespace kelvo
