#include "platform/terminal_messages.h"

#include "platform/console.h"

namespace kelvo {
namespace {

std::string Size(int columns, int rows) {
  return std::to_string(columns) + " x " + std::to_string(rows);
}

}  // namespace

std::string TooSmallMessage(TerminalLanguage language, std::string_view program, int columns,
                            int rows) {
  const std::string least = Size(kScreenColumns, kScreenRows);
  const std::string size = Size(columns, rows);
  if (language == TerminalLanguage::kGerman) {
    return std::string(program) + " braucht ein Terminal von mindestens " + least +
           "; dieses hat " + size;
  }
  return std::string(program) + " needs a terminal of at least " + least + "; this one is " + size;
}

std::string CannotUseTerminalMessage(TerminalLanguage language, std::string_view program,
                                     std::string_view term) {
  const std::string_view verb = language == TerminalLanguage::kGerman
                                    ? " kann dieses Terminal nicht benutzen (TERM="
                                    : " cannot use this terminal (TERM=";
  return std::string(program) + std::string(verb) + std::string(term) + ")";
}

std::string NoCursorAddressingMessage(TerminalLanguage language, std::string_view program,
                                      std::string_view term) {
  return CannotUseTerminalMessage(language, program, term) +
         (language == TerminalLanguage::kGerman ? ": es kann den Cursor nicht setzen"
                                                : ": it cannot move the cursor");
}

}  // namespace kelvo
