/*
 * Opens a container far enough to plan its run, then decides which arithmetic deciphers it.
 * ReadContainerInput reads and checks the plain header, and ChooseEnvironment weighs that header's
 * environment code against the name requested. A file is closed again after planning, while
 * standard input stays open with its consumed bytes put back in front.
 */
#include "cli/container_input.h"

#include <cstdio>
#include <vector>

#include "cli/environment_option.h"
#include "cli/standard_streams.h"
#include "container/runs/output_target.h"
#include "platform/os/descriptor_stream.h"

namespace kelvo {
namespace {

std::string Hex(uint8_t byte) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", byte);
  return text;
}

}  // namespace

CommandOutcome<ContainerInput> ReadContainerInput(const std::string& path) {
  ContainerInput container;
  if (path == kStandardStream) {
    container.source = std::make_unique<FdSource>(kStandardInput);
  } else {
    Outcome<InputFile> file = InputFile::Open(path);
    if (!file) {
      return CommandResult::Fail(ExitCode::kFileError, file.failure().message);
    }
    container.size = file->Size();
    // Taken before the move below, which empties `file`.
    container.file = SourceFileOf(*file);
    container.source = std::make_unique<InputFile>(std::move(*file));
  }
  const Outcome<HeaderBytes> start = ReadHeaderBytes(*container.source);
  if (!start) {
    return CommandResult::Fail(ExitCode::kFileError, start.failure().message);
  }
  // Fails when too few bytes were read for a header, hence the length in the message; an empty
  // input reports "0 bytes".
  const Outcome<PlainHeader> header = ParsePlainHeader(start->held());
  if (!header) {
    return CommandResult::Fail(
        ExitCode::kNotAContainer,
        "'" + path + "' is not a container: " + std::to_string(start->length) +
            (start->length == 1 ? " byte" : " bytes") + ", shorter than a container header");
  }
  if (!header->SignatureOk()) {
    return CommandResult::Fail(ExitCode::kNotAContainer,
                               "'" + path + "' is not a container (no \"Klv\" signature)");
  }
  container.header = *header;
  if (container.file) {
    container.source.reset();  // closed until the run, which opens the file again
  } else {
    // Standard input cannot be opened a second time, so the bytes already read are replayed ahead
    // of the rest and the run starts at the first byte.
    container.source = std::make_unique<ReplayedStart>(
        std::vector<uint8_t>(start->bytes.begin(), start->bytes.end()),
        std::move(container.source));
  }
  return container;
}

CommandOutcome<ArithmeticEnvironment> ChooseEnvironment(const std::string& path,
                                                        const PlainHeader& header,
                                                        const std::string& requested) {
  const std::optional<ArithmeticEnvironment> written = EnvironmentForCode(header.environment_code);
  // Empty for "auto", and equally for any other name the parser does not know, so those also take
  // the container's own environment.
  const std::optional<ArithmeticEnvironment> forced = ParseEnvironmentName(requested);
  if (!forced) {
    if (written) return *written;
    return CommandResult::Fail(
        ExitCode::kNotAContainer,
        "'" + path + "' has the unknown environment code " + Hex(header.environment_code),
        "--env soft or --env x87 deciphers it anyway");
  }
  // An unknown code contradicts nothing: a named environment is then accepted, which is how the
  // hint above gets such a container deciphered.
  if (written && *written != *forced) {
    return CommandResult::Fail(ExitCode::kOtherEnvironment,
                               "'" + path + "' was written in the " + EnvironmentName(*written) +
                                   " environment (" + Hex(header.environment_code) + "), not in " +
                                   EnvironmentName(*forced),
                               "use --env auto");
  }
  return *forced;
}

CommandOutcome<ArithmeticEnvironment> OwnEnvironment(const std::string& path,
                                                     const PlainHeader& header) {
  // Asking for "auto" leaves an unknown code as the only possible failure.
  CommandOutcome<ArithmeticEnvironment> environment = ChooseEnvironment(path, header, "auto");
  if (environment) return environment;
  // Its hint is about --env.
  return CommandResult::Fail(environment.failure().code, environment.failure().message);
}

}  // namespace kelvo
