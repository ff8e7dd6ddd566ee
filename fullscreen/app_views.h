#pragma once
// The desktop's views: the main window with its controls and every dialog, built once at
// start-up and alive until the program ends.

#include <cstdint>
#include <memory>

#include "fullscreen/options.h"
#include "platform/views/dialogs.h"

namespace kelvo {

class AppViews {
 public:
  void BuildMainWindow();
  void BuildDialogs();
  // The names and choices of the command line, before MainWindow is shown.
  void PresetControls(const Options& settings);
  // WipeModeButtons onto MainWindow when DeleteBox has been ticked, off it when cleared.
  void FollowDeleteBox();

  bool HelpOpen = false;  // a help window is open: the help key opens no other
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

 private:
  uint8_t LastDeleteState = 0;  // DeleteBox's value when FollowDeleteBox last looked
};

}  // namespace kelvo
