#include "cli/password_options.h"

#include "cli/option_checks.h"
#include "platform/password_source.h"

namespace kelvo {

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

std::optional<Secret> ObtainPassword(const PasswordOptions& options, bool confirm,
                                     CommandResult& failure) {
  Outcome<Secret> password = !options.file.empty() ? ReadPasswordFile(options.file)
                             : options.fd          ? ReadPasswordFd(*options.fd)
                             : !options.variable.empty()
                                 ? TakePasswordFromEnvironment(options.variable)
                                 : AskPasswordOnTerminal("password: ", confirm && !options.once);
  if (!password) {
    failure = CommandResult::Fail(ExitCode::kPasswordRefused, password.failure().message);
    return std::nullopt;
  }
  if (password->empty()) {
    failure = CommandResult::Fail(ExitCode::kPasswordRefused, "empty password");
    return std::nullopt;
  }
  return std::move(*password);
}

}  // namespace kelvo
