#pragma once
// A kelvopro application on the headless console: scripted keys and clicks in, the shown screen
// out. Window-relative positions of the main window turn into screen positions with Main().

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "fullscreen/cipher_app.h"
#include "platform/console/headless_console.h"
#include "platform/console/key_codes.h"

namespace kelvo {

class AppTest : public ::testing::Test {
 public:
  explicit AppTest(Options options = {}) { Start(std::move(options)); }

  void Start(Options options) {
    app_.reset();
    app_ = std::make_unique<TCipherApp>(display_, input_, std::move(options),
                                        BlockBuffer(new uint8_t[kBlockBufferSize]),
                                        BlockBuffer(new uint8_t[kBlockBufferSize]));
    app_->options().HelpFilePaths = {KELVO_HELP_FILE};
  }

  // Runs the event loop until the script is used up; true when the program quit instead.
  bool Run() {
    try {
      return app_->Run() == cmQuit;
    } catch (const ScriptExhausted&) {
      return false;
    }
  }

  void Press(uint16_t key_code) {
    if ((key_code & 0xFF) != 0) {
      input_.Press(kelvo::Key{static_cast<uint8_t>(key_code & 0xFF), static_cast<uint8_t>(key_code >> 8)});
    } else {
      input_.PressExtended(static_cast<uint8_t>(key_code >> 8));
    }
  }

  // A screen cell, 1-based, and one of the main window, window-relative (the window stands at
  // (1,1) on the desktop, which starts on the second screen row).
  const Cell& At(int column, int row) const { return display_.screen().At(column, row); }
  const Cell& Main(int x, int y) const { return At(x + 2, y + 3); }
  std::string MainText(int x, int y, int length) const {
    return display_.screen().RowText(y + 3, x + 2, x + 1 + length);
  }
  std::string Row(int row) const { return display_.screen().RowText(row); }
  bool ScreenShows(const std::string& cp437) const {
    for (int row = 1; row <= kScreenRows; ++row) {
      if (Row(row).find(cp437) != std::string::npos) return true;
    }
    return false;
  }

  MemoryDisplay display_;
  ScriptedInput input_;
  std::unique_ptr<TCipherApp> app_;
};

}  // namespace kelvo
