#include "fullscreen/choose_file.h"

#include <optional>
#include <string_view>

#include "fullscreen/message_box.h"
#include "platform/os/code_page.h"
#include "platform/os/paths.h"
#include "platform/views/app.h"
#include "platform/views/file_dialog.h"

namespace kelvo {
namespace {

constexpr size_t kLongestExtension = 4;  // the dot and three letters
constexpr uint8_t kChooseHistory = 100;

// From the first dot of the name part, as DOS splits a name.
std::string ExtensionOf(std::string_view name) {
  const std::string name_part = NamePart(name);
  const size_t dot = name_part.find('.');
  return dot == std::string::npos ? "" : name_part.substr(dot, kLongestExtension);
}

}  // namespace

void ChooseFile(std::string& name, bool pattern_from_extension) {
  const std::string pattern = pattern_from_extension ? '*' + ExtensionOf(name) : "*.*";
  FileDialog dialog(pattern, "Datei ausw\x84hlen", "~N~ame", kChooseHistory);
  Program& program = *Program::application;
  if (program.ExecView(program.desktop(), dialog) == cmCancel) return;
  // The lines hold code page 437; a '_' in place of a character would name another file.
  const std::optional<std::string> chosen = Utf8ToCp437(dialog.FileName());
  if (!chosen) {
    MessageBox(
        "  Der Dateiname enth\x84lt Zeichen\r  au\xE1"
        "erhalb der Codepage 437 !",
        mfError | mfOKButton);
    return;
  }
  name = *chosen;
}

}  // namespace kelvo
