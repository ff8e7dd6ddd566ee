#pragma once
// TCipherApp: kelvopro's application, its main window and its dialogs, and the services the
// runs use: message boxes, help and the progress bar.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cipher/cipher_key.h"
#include "container/block_buffer.h"
#include "container/runs/runs.h"
#include "fullscreen/options.h"
#include "platform/console/poll_pacer.h"
#include "platform/views/app.h"
#include "platform/views/dialogs.h"

namespace kelvo {

class TCipherApp : public Program {
 public:
  // Builds the desktop, the main window and every dialog, fills the main window from the
  // options and puts it on the desktop. The adapters must outlive the application.
  TCipherApp(DisplayAdapter& display, InputAdapter& input, const Options& options,
             BlockBuffer read_buffer, BlockBuffer write_buffer);
  ~TCipherApp() override;

  void GetEvent(Event& event) override;  // the help key and the mouse filter
  std::string_view GetPalette() const override;
  void HandleEvent(Event& event) override;

  // Shows a topic of the help file modally; true when the help window was shown.
  bool ShowHelp(uint16_t context);
  // One step of a run's progress, after ProgressCount grew by one: a blue cell every
  // twentieth of RunLength. A key waiting at a cell, or found by EscapePoll between cells, is
  // read; ESC ends the run.
  void ProgressStep();
  // The screen as the program leaves it: light grey on black, empty.
  void ClearForExit();
  // The end of the start-up: the key schedule on the password of -p, then with -c or -d the
  // batch run, else the event loop until the quit command. The exit code.
  int RunToEnd();

  bool HelpOpen = false;
  std::unique_ptr<Dialog> MainWindow;
  std::unique_ptr<Dialog> PasswordDialog;
  std::unique_ptr<Dialog> EncipherProgressDialog;
  std::unique_ptr<Dialog> DecipherProgressDialog;
  std::unique_ptr<Dialog> VerifyDialog;
  std::unique_ptr<Dialog> AboutDialog;
  std::unique_ptr<Dialog> DeleteProgressDialog;
  CheckBoxes* DeleteBox = nullptr;  // the controls are MainWindow's
  CheckBoxes* HiSecBox = nullptr;
  std::unique_ptr<RadioButtons> WipeModeButtons;  // on MainWindow only while DeleteBox is ticked
  InputLine* OriginalNameLine = nullptr;
  InputLine* EncipheredNameLine = nullptr;
  InputLine* DecipheredNameLine = nullptr;
  Button* EncipherButton = nullptr;
  Button* DecipherButton = nullptr;
  Button* PasswordButton = nullptr;

  bool StartupDone = false;
  uint8_t LastDeleteState = 0;
  BlockBuffer ReadBuffer, WriteBuffer;
  Options Settings;

  // Direct screen writes (progress bar, password field) use this attribute: white on blue.
  uint8_t ConsoleAttribute = 0x1F;
  uint8_t ProgressColumn = 0, ProgressRow = 0;  // screen position of the next cell, 1-based
  int64_t ProgressCount = 0, ProgressNextMark = 0, RunLength = 0;
  bool AbortFlag = false;
  uint8_t LastKey = 0;
  // The clock the runs' keyboard polling goes by; tests give a fake one.
  SteadyClock Now = std::chrono::steady_clock::now;
  // Between cells ESC is looked for by time: a twentieth of a large run lasts seconds.
  PollPacer EscapePoll;
  // The accepted password's cipher state; none until one was accepted (Ready false).
  std::optional<CipherKey> Key;

  // Batch mode: what the run's boxes said, one CP437 line each, for standard error once the
  // screen has gone.
  std::vector<std::string> BatchNotes;

  // Where ShowHelp looks for the help file, in order.
  std::vector<std::string> HelpFilePaths;

 protected:
  std::unique_ptr<MenuBar> InitMenuBar(const Rect& bounds) override;
  std::unique_ptr<StatusLine> InitStatusLine(const Rect& bounds) override;

 private:
  void BuildMainWindow();
  void BuildDialogs();
  void PresetControls();
  void FollowDeleteBox();
  void DoCommand(uint16_t command);
  // Reads a key if one is waiting; ESC ends the run.
  void ReadWaitingKey();
  // The runs with the main window's names and choices.
  EncipherEnd EncipherCommand();
  std::optional<int> DecipherCommand();  // DecipherRun's RunResult
  int BatchRun();
};

}  // namespace kelvo
