#include "cli/password_options.h"

#include "platform/password_source.h"

namespace kelvo {

void AddPasswordOptions(CLI::App& command, PasswordOptions& options) {
  CLI::Option* file = command.add_option("--password-file", options.file,
                                         "read the password from the first line of FILE");
  file->type_name("FILE");
  CLI::Option* fd = command.add_option("--password-fd", options.fd,
                                       "read the password from the first line of descriptor N");
  fd->type_name("N")->check(CLI::NonNegativeNumber);
  file->excludes(fd);
}

std::optional<Secret> ObtainPassword(const PasswordOptions& options, bool confirm,
                                     CommandResult& failure) {
  Outcome<Secret> password = !options.file.empty() ? ReadPasswordFile(options.file)
                             : options.fd          ? ReadPasswordFd(*options.fd)
                                                   : AskPasswordOnTerminal("password: ", confirm);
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
