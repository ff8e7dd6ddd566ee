#pragma once
// What kelvopro was started with: the command line's options, where its help file is looked
// for, and whether the start-up that applies them is over.

#include <string>
#include <vector>

#include "fullscreen/options.h"

namespace kelvo {

struct AppOptions {
  // The viewer chooser changes ViewerName; the key schedule takes CommandLinePassword.
  Options Settings;
  // Where ShowHelp looks for the help file, in order.
  std::vector<std::string> HelpFilePaths;
  // Set once MainWindow is on the desktop; until then the controls are being preset.
  bool StartupDone = false;
};

}  // namespace kelvo
