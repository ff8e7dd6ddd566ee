#include "cli/key_ring.h"

namespace kelvo {

const CipherKey* KeyRing::Key(ArithmeticEnvironment environment, CommandResult& failure) {
  const CommandResult unschedulable = CommandResult::Fail(
      ExitCode::kPasswordRefused,
      "this password cannot be used: its key schedule meets a logarithm of zero",
      confirm_ ? "choose another password" : "");
  if (auto known = keys_.find(environment); known != keys_.end()) {
    if (known->second) return &*known->second;
    failure = unschedulable;
    return nullptr;
  }
  if (password_failure_) {
    failure = *password_failure_;
    return nullptr;
  }
  if (!password_) {
    CommandResult refused;
    password_ = ObtainPassword(options_, confirm_, refused, warning_);
    if (!password_) {
      password_failure_ = refused;
      failure = refused;
      return nullptr;
    }
  }
  std::optional<CipherKey>& key = keys_[environment];
  key = CipherKey::Schedule(environment, {password_->data(), password_->size()});
  if (!key) {
    failure = unschedulable;
    return nullptr;
  }
  return &*key;
}

}  // namespace kelvo
