/*
 * Looks for a finished key first, then a remembered failure, and only then asks for the password.
 */
#include "cli/key_ring.h"

namespace kelvo {

CommandOutcome<const CipherKey*> KeyRing::Key(ArithmeticEnvironment environment) {
  const CommandResult unschedulable = CommandResult::Fail(
      ExitCode::kPasswordRefused,
      "this password cannot be used: its key schedule meets a logarithm of zero",
      confirm_ ? "choose another password" : "");
  // A failed schedule is stored as an empty entry, so it is refused again without being
  // recomputed.
  if (auto known = keys_.find(environment); known != keys_.end()) {
    if (known->second) return &*known->second;
    return unschedulable;
  }
  if (password_failure_) return *password_failure_;
  // Also true after ForgetPassword: an arithmetic not yet scheduled would ask again.
  if (!password_) {
    CommandOutcome<ObtainedPassword> obtained = ObtainPassword(options_, confirm_);
    if (!obtained) {
      password_failure_ = obtained.failure();
      return *password_failure_;
    }
    password_ = std::move(obtained->password);
    warning_ = std::move(obtained->warning);
  }
  std::optional<CipherKey>& key = keys_[environment];
  key = CipherKey::Schedule(environment, {password_->data(), password_->size()});
  if (!key) return unschedulable;
  return &*key;
}

}  // namespace kelvo
