#pragma once
// The runs' screen in the full-screen edition: German message boxes, the overwrite warning,
// the progress dialogs with their bar, and ESC from the keyboard. In batch mode what the boxes
// say is also kept for standard error.

#include "container/run_screen.h"
#include "fullscreen/cipher_app.h"

namespace kelvo {

class AppRunScreen : public RunScreen {
 public:
  // The application must outlive this screen.
  explicit AppRunScreen(TCipherApp& app) : app_(app) {}

  uint16_t Message(const RunMessage& message) override;
  void OpenErrorMessage(const std::string& name) override;
  bool ConfirmOverwrite(const std::string& target) override;
  bool SameNameCheck(const std::string& source, const std::string& target) override;
  void ShowProgress(ProgressDialogKind kind, int64_t run_length) override;
  bool ProgressStep(int64_t count) override;
  void DrawWipeBar(int cells) override;
  bool EscapePressed() override;
  void HideProgress() override;
  void ShowStoredTarget(const std::string& target) override;

 private:
  // Keeps one line (CP437) for standard error, in batch mode.
  void Note(std::string line);

  TCipherApp& app_;
  Dialog* progress_ = nullptr;  // the dialog on the desktop
  int bar_column_ = 0, bar_row_ = 0;
};

}  // namespace kelvo
