#include "fullscreen/password_entry.h"

#include <span>

#include "fullscreen/message_box.h"
#include "platform/os/secret.h"

namespace kelvo {
namespace {

constexpr char kMismatch[] = "     Keine \x9A" "bereinstimmung !!";
// A password whose key schedule meets a logarithm of zero cannot key the cipher.
constexpr char kUnusable[] = "   Dieses Pa\xE1wort ist nicht\r   verwendbar !\r   Bitte ein anderes w\x84hlen.";

std::span<const uint8_t> BytesOf(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace

bool SchedulePassword(TCipherApp& app, std::string& password) {
  std::optional<CipherKey> key = CipherKey::Schedule(ArithmeticEnvironment::kX87, BytesOf(password));
  Scrub(password);
  if (!key) {
    MessageBox(kUnusable, mfError | mfOKButton);
    return false;
  }
  app.Key = std::move(key);
  return true;
}

void PasswordEntry(TCipherApp& app) {
  DisableCoreDumps();
  std::string first = MaskedLineEditor(app, *app.PasswordDialog, 21, 13);
  if (app.LastKey != kEnterCharacter || first.empty()) {
    Scrub(first);
    return;
  }
  std::string repeat = MaskedLineEditor(app, *app.VerifyDialog, 22, 14);
  const bool cancelled = app.LastKey == kEscapeCharacter;
  const bool equal = first == repeat;
  Scrub(repeat);
  if (cancelled || !equal) {
    Scrub(first);
    if (!cancelled) MessageBox(kMismatch, mfError | mfOKButton);
    return;
  }
  SchedulePassword(app, first);
}

}  // namespace kelvo
