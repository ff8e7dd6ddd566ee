#include "fullscreen/cipher_app.h"

#include "fullscreen/choose_file.h"
#include "fullscreen/commands.h"
#include "fullscreen/help_file_paths.h"
#include "fullscreen/message_box.h"
#include "fullscreen/password_entry.h"
#include "fullscreen/view_file.h"
#include "platform/help.h"
#include "platform/menus.h"
#include "platform/paths.h"

namespace kelvo {
namespace {

// With the terminal's escape delay of 25 ms, ESC ends a run within 35 ms.
constexpr std::chrono::milliseconds kEscapePollInterval{10};
// The clock is read once per this many payload bytes, keeping the per-byte path cheap.
constexpr int64_t kBytesPerClockReading = 1024;

}  // namespace

TCipherApp::TCipherApp(DisplayAdapter& display, InputAdapter& input, const Options& options,
                       BlockBuffer read_buffer, BlockBuffer write_buffer)
    : Program(display, input),
      ReadBuffer(std::move(read_buffer)),
      WriteBuffer(std::move(write_buffer)),
      Settings(options),
      EscapePoll(kEscapePollInterval, [this] { return Now(); }),
      HelpFilePaths(HelpFilePathsFor(ExecutableDirectory())) {
  Init();
  BuildMainWindow();
  BuildDialogs();
  HelpOpen = false;
  PresetControls();
  desktop().Insert(*MainWindow);
  StartupDone = true;
  WipeModeButtons->selected = WipeModeButtons->value;
}

TCipherApp::~TCipherApp() = default;

std::string_view TCipherApp::GetPalette() const {
  static const std::string palette = std::string(kApplicationColourPalette) + std::string(kHelpColourEntries);
  return palette;
}

void TCipherApp::GetEvent(Event& event) {
  Program::GetEvent(event);
  if (event.what == Event::Kind::kCommand && event.command == cmHelp && !HelpOpen) {
    if (ShowHelp(CurrentHelpCtx())) event.Clear();
  } else if (event.what == Event::Kind::kMouseDown && event.buttons != kLeftButton) {
    event.Clear();
  }
}

void TCipherApp::HandleEvent(Event& event) {
  Program::HandleEvent(event);
  // On every event, so the wipe-mode buttons follow the check box at once.
  FollowDeleteBox();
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
      ExecView(*this, *AboutDialog);
      break;
    case cmHelpIntro:
      ShowHelp(hcNoContext);
      break;
    case cmHelpCommandLine:
      ShowHelp(hcCommandLine);
      break;
    case cmChooseOriginal:
      choose_into(*OriginalNameLine, false);
      break;
    case cmChooseEnciphered:
      choose_into(*EncipheredNameLine, true);
      break;
    case cmChooseDeciphered:
      choose_into(*DecipheredNameLine, false);
      break;
    case cmChooseViewer:
      ChooseFile(Settings.ViewerName, true);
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
      ViewFile(*this, OriginalNameLine->text());
      break;
    case cmViewEnciphered:
      ViewFile(*this, EncipheredNameLine->text());
      break;
    case cmViewDeciphered:
      ViewFile(*this, DecipheredNameLine->text());
      break;
    case cmViewOther:
      ViewFile(*this, "*.*");
      break;
  }
}

bool TCipherApp::ShowHelp(uint16_t context) {
  HelpOpen = true;
  std::optional<HelpFile> file;
  for (const std::string& path : HelpFilePaths) {
    if ((file = HelpFile::Open(path))) break;
  }
  if (!file) {
    MessageBox("Could not open help file.", mfError | mfOKButton);
  } else {
    HelpWindow window(*file, context);
    ExecView(*this, window);
  }
  HelpOpen = false;
  return file.has_value();
}

void TCipherApp::ProgressStep() {
  while (ProgressCount > ProgressNextMark) {
    ProgressNextMark = RunLength / 20 + ProgressCount;
    if (ProgressColumn >= 1 && ProgressColumn <= kScreenColumns && ProgressRow >= 1 &&
        ProgressRow <= kScreenRows) {
      screen().At(ProgressColumn, ProgressRow) = Cell{' ', ConsoleAttribute};
    }
    ++ProgressColumn;
    ShowScreen();
    ReadWaitingKey();
  }
  if (ProgressCount % kBytesPerClockReading == 0 && EscapePoll.Due()) ReadWaitingKey();
}

void TCipherApp::ReadWaitingKey() {
  if (!input().KeyWaiting()) return;
  LastKey = input().ReadKey().character;
  if (LastKey == kEscapeCharacter) {
    AbortFlag = true;
    ProgressCount = RunLength;
  }
}

void TCipherApp::ClearForExit() {
  ConsoleAttribute = 0x07;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) screen().At(column, row) = Cell{' ', 0x07};
  }
  display().SetCursorVisible(true);
  display().Show(screen(), 1, 1);
}

}  // namespace kelvo
