#pragma once
// The keys of one invocation: the password is read once, when a file first needs it, and each
// arithmetic's key is scheduled once and shared by every file (its offset recording is shared
// by all its streams, so later files replay what earlier ones computed).

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "cipher/cipher_key.h"
#include "cli/password_options.h"

namespace kelvo {

class KeyRing {
 public:
  // `confirm`: ask twice on the terminal (enciphering). Keeps a reference to `options`.
  KeyRing(const PasswordOptions& options, bool confirm) : options_(options), confirm_(confirm) {}

  // The key for this arithmetic, or why there is none. Not thread-safe: the commands call it
  // while planning, on the main thread. The key lives as long as the ring.
  CommandOutcome<const CipherKey*> Key(ArithmeticEnvironment environment);

  // Clears the password once every key needed is scheduled.
  void ForgetPassword() { password_.reset(); }
  // The password was asked for (and given or not): nothing more will be asked.
  bool PasswordSettled() const { return password_ || password_failure_ || !keys_.empty(); }

  // What the password's entry had to say (a short one typed), once.
  std::optional<std::string> TakeWarning() { return std::exchange(warning_, std::nullopt); }

 private:
  const PasswordOptions& options_;
  bool confirm_;
  std::optional<Secret> password_;
  std::optional<CommandResult> password_failure_;
  std::optional<std::string> warning_;  // a source that failed is not asked again
  std::map<ArithmeticEnvironment, std::optional<CipherKey>> keys_;
};

}  // namespace kelvo
