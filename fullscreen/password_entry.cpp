#include "fullscreen/password_entry.h"

#include <utility>

#include "fullscreen/message_box.h"
#include "platform/os/secret.h"

namespace kelvo {
namespace {

constexpr char kMismatch[] = "     Keine \x9A" "bereinstimmung !!";
// A password whose key schedule meets a logarithm of zero cannot key the cipher.
constexpr char kUnusable[] = "   Dieses Pa\xE1wort ist nicht\r   verwendbar !\r   Bitte ein anderes w\x84hlen.";

// The key `password` gives; the password is gone once the call ends, before a box waits for keys.
std::optional<CipherKey> KeyOf(Secret password) {
  return CipherKey::Schedule(ArithmeticEnvironment::kX87, {password.data(), password.size()});
}

// The second entry: the password when it is the same as `first`, else no text. Either way no
// other copy is left, so none waits through a box.
MaskedLine Verified(TCipherApp& app, Secret first) {
  MaskedLine repeat = MaskedLineEditor(app, *app.views().VerifyDialog, 22, 14);
  if (repeat.text.view() != first.view()) repeat.text = Secret();
  return repeat;
}

}  // namespace

bool SchedulePassword(TCipherApp& app, Secret password) {
  std::optional<CipherKey> key = KeyOf(std::move(password));
  if (!key) {
    MessageBox(kUnusable, mfError | mfOKButton);
    return false;
  }
  app.session().Key = std::move(key);
  return true;
}

uint8_t PasswordEntry(TCipherApp& app) {
  DisableCoreDumps();
  MaskedLine first = MaskedLineEditor(app, *app.views().PasswordDialog, 21, 13);
  if (first.ended_by != kEnterCharacter || first.text.empty()) return first.ended_by;
  MaskedLine verified = Verified(app, std::move(first.text));
  if (verified.ended_by == kEscapeCharacter) return verified.ended_by;
  if (verified.text.empty()) {
    MessageBox(kMismatch, mfError | mfOKButton);
  } else {
    SchedulePassword(app, std::move(verified.text));
  }
  return verified.ended_by;
}

}  // namespace kelvo
