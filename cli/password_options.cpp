#include "cli/password_options.h"

#include "cli/option_checks.h"
#include "platform/os/password_source.h"

namespace kelvo {
namespace {

// Below this a search of every password of the length is quick (see README).
constexpr size_t kShortPassword = 8;

}  // namespace

void AddPasswordSources(CLI::App& command, PasswordOptions& options) {
  const std::string option = "--" + options.prefix;
  const std::string& name = options.name;
  CLI::Option* file = command.add_option(option + "-file", options.file,
                                         "read the " + name + " from the first line of FILE");
  file->type_name("FILE");
  CLI::Option* fd = command.add_option(option + "-fd", options.fd,
                                       "read the " + name + " from the first line of descriptor N");
  fd->type_name("N")->check(AtLeast(0));
  CLI::Option* variable = command.add_option(
      option + "-env", options.variable,
      "take the " + name + " from the environment variable VAR (removed once read)");
  variable->type_name("VAR");
  file->excludes(fd)->excludes(variable);
  fd->excludes(variable);
}

void AddPasswordOptions(CLI::App& command, PasswordOptions& options) {
  AddPasswordSources(command, options);
  command.add_flag("--once", options.once, "ask for the password on the terminal only once");
}

CommandOutcome<ObtainedPassword> ObtainPassword(const PasswordOptions& options, bool confirm) {
  const bool typed = options.file.empty() && !options.fd && options.variable.empty();
  const std::string option = "--" + options.prefix;
  const std::string instead = option + "-file, " + option + "-fd or " + option + "-env";
  Outcome<Secret> password =
      !options.file.empty() ? ReadPasswordFile(options.file)
      : options.fd          ? ReadPasswordFd(*options.fd)
      : !typed              ? TakePasswordFromEnvironment(options.variable)
               : AskPasswordOnTerminal({options.name, instead}, confirm && !options.once);
  if (!password) {
    return CommandResult::Fail(ExitCode::kPasswordRefused, password.failure().message);
  }
  if (password->empty()) {
    return CommandResult::Fail(ExitCode::kPasswordRefused, "empty " + options.name);
  }
  ObtainedPassword obtained{std::move(*password), std::nullopt};
  if (typed && confirm && obtained.password.size() < kShortPassword) {
    obtained.warning = "a " + options.name + " under " + std::to_string(kShortPassword) +
                       " characters falls to a quick search";
  }
  return obtained;
}

}  // namespace kelvo
