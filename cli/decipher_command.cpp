#include "cli/decipher_command.h"

#include "cli/container_opening.h"
#include "container/container_stream.h"
#include "platform/code_page.h"
#include "platform/output_file.h"
#include "platform/paths.h"

namespace kelvo {
namespace {

// The output path: the one given, or the stored name beside the container.
std::optional<std::string> ChooseOutput(const DecipherOptions& options, const PlainHeader& header,
                                        CommandResult& failure) {
  if (!options.output.empty()) return options.output;
  Outcome<std::string> name = StoredNameToCreate(header.stored_name);
  if (!name) {
    failure = CommandResult::Fail(ExitCode::kFileError,
                                  "'" + options.input + "': " + name.failure().message,
                                  "give the output name: kelvo decipher IN OUT");
    return std::nullopt;
  }
  return JoinDirectoryPart(DirectoryPart(options.input), Cp437ToUtf8(*name));
}

}  // namespace

void AddDecipherCommand(CLI::App& app, DecipherOptions& options) {
  CLI::App* command = app.add_subcommand("decipher", "decipher a container");
  command
      ->add_option("--env", options.environment,
                   "arithmetic: auto (from the container's code), soft or x87")
      ->check(CLI::IsMember({"auto", "soft", "x87"}))
      ->capture_default_str();
  command->add_flag("--force", options.force, "overwrite an existing output file");
  AddPasswordOptions(*command, options.password);
  command->add_option("IN", options.input, "the container")->required();
  command->add_option("OUT", options.output,
                      "the deciphered file (default: the stored name, beside IN)");
}

CommandResult RunDecipher(const DecipherOptions& options) {
  CommandResult failure;
  std::optional<OpenedContainer> container = OpenContainer(options.input, failure);
  if (!container) return failure;
  const std::optional<ArithmeticEnvironment> environment =
      ChooseEnvironment(options.input, container->header, options.environment, failure);
  if (!environment) return failure;
  const std::optional<std::string> output = ChooseOutput(options, container->header, failure);
  if (!output) return failure;
  if (IsSameFile(options.input, *output)) {
    return CommandResult::Fail(ExitCode::kUsage,
                               "input and output are the same file: '" + *output + "'",
                               "give another output name");
  }
  if (EntryExists(*output) && !options.force) {
    return CommandResult::Fail(ExitCode::kOutputExists, "'" + *output + "' already exists",
                               "use --force to overwrite it, or give another output name");
  }

  std::optional<Secret> password = ObtainPassword(options.password, false, failure);
  if (!password) return failure;
  const std::optional<CipherKey> key =
      CipherKey::Schedule(*environment, {password->data(), password->size()});
  password.reset();
  if (!key) {
    return CommandResult::Fail(
        ExitCode::kPasswordRefused,
        "this password cannot be used: its key schedule meets a logarithm of zero");
  }

  ContainerReader reader(*key, container->header);
  std::array<uint8_t, layout::kCheckBytesLength> check_bytes{};
  const std::span<uint8_t> checks(check_bytes.data(), reader.CheckBytesLength());
  const Outcome<size_t> read = container->file.Read(checks);
  if (!read) return CommandResult::Fail(ExitCode::kFileError, read.failure().message);
  const std::string changed = "changed container: '" + options.input + "' ";
  if (*read < checks.size()) {
    return CommandResult::Fail(ExitCode::kChangedContainer, changed + "ends inside its header");
  }
  if (!reader.CheckPassword(checks)) {
    return CommandResult::Fail(ExitCode::kWrongPassword,
                               "wrong password for '" + options.input + "'");
  }

  Outcome<OutputFile> out = OutputFile::Create(*output, options.force);
  if (!out) return CommandResult::Fail(ExitCode::kFileError, out.failure().message);
  const Outcome<PayloadResult> payload = DecipherPayload(reader, container->file, *out);
  if (!payload) return CommandResult::Fail(ExitCode::kFileError, payload.failure().message);
  if (payload->truncated) {
    return CommandResult::Fail(ExitCode::kChangedContainer,
                               changed + "ends before its checksum; nothing written");
  }
  if (!reader.verdict().sum_ok) {
    return CommandResult::Fail(ExitCode::kChangedContainer,
                               changed + "fails its checksum; nothing written");
  }
  if (Status committed = out->Commit(); !committed) {
    return CommandResult::Fail(ExitCode::kFileError, committed.failure().message);
  }
  CommandResult done;
  if (reader.hisec()) {
    done.notes.push_back("'" + options.input +
                         "' is a HiSec container: nothing could confirm the password");
  }
  return done;
}

}  // namespace kelvo
