#pragma once
// The text-menu program on a memory screen and a key script, in a fresh current directory of
// its own, so runs work on real files under the names a user would type.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/console/headless_console.h"
#include "platform/os/code_page.h"
#include "tests/support/scratch_directory.h"
#include "textmenu/menu_context.h"
#include "textmenu/text_menu_program.h"

namespace kelvo::testing {

namespace fs = std::filesystem;

// The scratch directory is a base, so that it is the working directory before any member is
// made.
class TextMenuTest : public ::testing::Test, protected ScratchWorkingDirectory {
 protected:
  TextMenuTest() : ScratchWorkingDirectory("kelvo-textmenu") {}

  // The program's state for `variant`, fresh; without a call the build is kelvode.
  MenuContext& Build(const BuildVariant& variant) {
    menu_ = std::make_unique<MenuContext>(
        variant, console_,
        [this](const std::vector<std::string>& argv) { started_.push_back(argv); });
    return *menu_;
  }
  MenuContext& menu() { return menu_ ? *menu_ : Build(kKelvode); }
  MenuNames& names() { return menu().names; }

  // Runs the program over the keys queued; true when it ended by choice 0, false when the
  // script ran out first.
  bool RunProgram() {
    try {
      EXPECT_EQ(RunTextMenu(menu()), 0);
      return true;
    } catch (const ScriptExhausted&) {
      return false;
    }
  }
  // Runs one operation until the script runs out.
  template <class Operation>
  void RunUntilExhausted(Operation operation) {
    try {
      operation(menu());
    } catch (const ScriptExhausted&) {
    }
  }

  // Keys in UTF-8, typed as their CP437 bytes; "\r" is Enter.
  void Type(const std::string& utf8) { keys_.Type(*Utf8ToCp437(utf8)); }

  const CellScreen& screen() const { return console_.screen(); }
  // A screen row in UTF-8 without its trailing blanks.
  std::string Row(int row, int from = 1, int to = kScreenColumns) const {
    return WithoutTrailingBlanks(Cp437ToUtf8(screen().RowText(row, from, to)));
  }
  static std::string WithoutTrailingBlanks(std::string text) {
    return text.erase(text.find_last_not_of(' ') + 1);
  }
  uint8_t Foreground(int column, int row) const { return screen().At(column, row).Foreground(); }
  // The row holding `utf8`, 0 when none does.
  int RowWith(const std::string& utf8) const {
    for (int row = 1; row <= kScreenRows; ++row) {
      if (Row(row).find(utf8) != std::string::npos) return row;
    }
    return 0;
  }

  MemoryDisplay display_;
  ScriptedInput keys_;
  Console console_{display_, keys_};
  std::vector<std::vector<std::string>> started_;  // the programs the viewer choice ran

 private:
  std::unique_ptr<MenuContext> menu_;
};

}  // namespace kelvo::testing
