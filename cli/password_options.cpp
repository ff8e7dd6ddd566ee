#include "cli/password_options.h"

#include "cli/option_checks.h"
#include "platform/os/password_source.h"

namespace kelvo {
namespace {

// Below this a search of every password of the length is quick (see README).
constexpr size_t kShortPassword = 8;

}  // namespace

void AddPasswordOptions(CLI::App& command, PasswordOptions& options) {
  CLI::Option* file = command.add_option("--password-file", options.file,
                                         "read the password from the first line of FILE");
  file->type_name("FILE");
  CLI::Option* fd = command.add_option("--password-fd", options.fd,
                                       "read the password from the first line of descriptor N");
  fd->type_name("N")->check(AtLeast(0));
  CLI::Option* variable =
      command.add_option("--password-env", options.variable,
                         "take the password from the environment variable VAR (removed once read)");
  variable->type_name("VAR");
  command.add_flag("--once", options.once, "ask for the password on the terminal only once");
  file->excludes(fd)->excludes(variable);
  fd->excludes(variable);
}

CommandOutcome<ObtainedPassword> ObtainPassword(const PasswordOptions& options, bool confirm) {
  const bool typed = options.file.empty() && !options.fd && options.variable.empty();
  Outcome<Secret> password = !options.file.empty() ? ReadPasswordFile(options.file)
                             : options.fd          ? ReadPasswordFd(*options.fd)
                             : !typed
                                 ? TakePasswordFromEnvironment(options.variable)
                                 : AskPasswordOnTerminal("password: ", confirm && !options.once);
  if (!password) {
    return CommandResult::Fail(ExitCode::kPasswordRefused, password.failure().message);
  }
  if (password->empty()) {
    return CommandResult::Fail(ExitCode::kPasswordRefused, "empty password");
  }
  ObtainedPassword obtained{std::move(*password), std::nullopt};
  if (typed && confirm && obtained.password.size() < kShortPassword) {
    obtained.warning = "a password under " + std::to_string(kShortPassword) +
                       " characters falls to a quick search";
  }
  return obtained;
}

}  // namespace kelvo
