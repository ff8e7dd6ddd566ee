#include "cli/progress_terminal.h"

#include <cstdlib>
#include <string_view>

#include "platform/os/terminal.h"

namespace kelvo {
namespace {

constexpr int kUsualColumns = 80;

}  // namespace

bool ProgressTerminal(int fd) {
  const char* term = std::getenv("TERM");
  return IsTerminal(fd) && term != nullptr && *term != '\0' && std::string_view(term) != "dumb";
}

int TerminalColumns(int fd) {
  const std::optional<TerminalSize> size = SizeOfTerminal(fd);
  return size && size->columns != 0 ? size->columns : kUsualColumns;
}

}  // namespace kelvo
