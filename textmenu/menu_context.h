#pragma once
// What the menu and its runs share while the program runs: the build, the console, the three
// names and the progress state.

#include <functional>
#include <string>
#include <vector>

#include "platform/console/console.h"
#include "textmenu/build_variant.h"
#include "textmenu/menu_progress.h"

namespace kelvo {

// Names in code page 437, exactly as typed: no trimming, no case folding, no check.
struct MenuNames {
  std::string OriginalName;    // the file the enciphering run reads
  std::string EncipheredName;  // the container written, and read by the deciphering run
  // What the last deciphering run created; it keeps the stored name's padding blanks, which
  // are shown but are not part of the file name.
  std::string DecipheredName;

  // The file DecipheredName names: without the padding.
  std::string DecipheredFileName() const {
    return DecipheredName.substr(0, DecipheredName.find_last_not_of(' ') + 1);
  }
};

// The longest name the program keeps.
inline constexpr size_t kMaxNameLength = 127;

// Starts a program with these arguments (UTF-8, the program first) and waits for it.
using ChildRunner = std::function<void(const std::vector<std::string>& argv)>;

struct MenuContext {
  // The variant and the console must outlive the context.
  MenuContext(const BuildVariant& build, Console& screen, ChildRunner child_runner)
      : variant(build),
        console(screen),
        run_child(std::move(child_runner)),
        names{std::string(kDefaultOriginalName), std::string(build.default_enciphered_name), ""},
        progress(build.edition.ProgressPeriod) {}

  const Edition& edition() const { return variant.edition; }
  const MessageSet& messages() const { return variant.edition.messages; }

  const BuildVariant& variant;
  Console& console;
  ChildRunner run_child;
  MenuNames names;
  MenuProgress progress;
};

}  // namespace kelvo
