#pragma once
// The runs' screen in the full-screen edition: German message boxes, the overwrite warning,
// the progress dialogs with their bar, and ESC from the keyboard. In batch mode what the boxes
// say is also kept for standard error.

#include "container/runs/work_progress.h"
#include "fullscreen/cipher_app.h"
#include "fullscreen/runs/run_dialogue.h"
#include "fullscreen/runs/run_messages.h"

namespace kelvo {

class AppRunScreen : public RunDialogue, public WorkProgress {
 public:
  // The application must outlive this screen.
  explicit AppRunScreen(TCipherApp& app) : app_(app) {}

  // Shows the box modally; the command of the button pressed.
  uint16_t Show(const RunMessage& message);
  void Tell(RunNotice notice) override;
  void TellDisposalEnd(const DisposalEnd& end) override;
  bool ReadOtherEnvironment(uint8_t stored_code, uint8_t own_code) override;
  bool ReadWithoutSignature() override;
  bool DeleteChangedOutput() override;
  void OpenErrorMessage(const std::string& name) override;
  bool ConfirmOverwrite(const std::string& target) override;
  bool SameNameCheck(const std::string& source, const std::string& target) override;
  void ShowStoredTarget(const std::string& target) override;

  // The runs' bar gains a cell every twentieth of the payload and looks for ESC by time
  // (TCipherApp::ProgressStep); the wipe's bar is drawn as far as each block and looks for ESC
  // whenever asked.
  void ShowProgress(ProgressDialogKind kind, int64_t length) override;
  void ProgressTo(int64_t done) override;
  int64_t NextReport(int64_t done) override;
  bool StopRequested() override;
  void HideProgress() override;

 private:
  // Keeps one line (CP437) for standard error, in batch mode.
  void Note(std::string line);
  void DrawWipeBar(int cells);
  // True when ESC or Ctrl-C is waiting (other keys are read and dropped).
  bool StopKeyPressed();

  TCipherApp& app_;
  Dialog* progress_ = nullptr;  // the dialog on the desktop
  bool wiping_ = false;         // the bar is the wipe's
  int bar_column_ = 0, bar_row_ = 0;
};

}  // namespace kelvo
