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

std::optional<ContainerInput> ReadContainerInput(const std::string& path, CommandResult& failure) {
  ContainerInput container;
  if (path == kStandardStream) {
    container.source = std::make_unique<FdSource>(kStandardInput);
  } else {
    Outcome<InputFile> file = InputFile::Open(path);
    if (!file) {
      failure = CommandResult::Fail(ExitCode::kFileError, file.failure().message);
      return std::nullopt;
    }
    container.size = file->Size();
    container.file = SourceFileOf(*file);
    container.source = std::make_unique<InputFile>(std::move(*file));
  }
  const Outcome<HeaderBytes> start = ReadHeaderBytes(*container.source);
  if (!start) {
    failure = CommandResult::Fail(ExitCode::kFileError, start.failure().message);
    return std::nullopt;
  }
  const Outcome<PlainHeader> header = ParsePlainHeader(start->held());
  if (!header) {
    failure = CommandResult::Fail(
        ExitCode::kNotAContainer,
        "'" + path + "' is not a container: " + std::to_string(start->length) +
            (start->length == 1 ? " byte" : " bytes") + ", shorter than a container header");
    return std::nullopt;
  }
  if (!header->SignatureOk()) {
    failure = CommandResult::Fail(ExitCode::kNotAContainer,
                                  "'" + path + "' is not a container (no \"Klv\" signature)");
    return std::nullopt;
  }
  container.header = *header;
  if (container.file) {
    container.source.reset();  // closed until the run, which opens the file again
  } else {
    container.source = std::make_unique<ReplayedStart>(
        std::vector<uint8_t>(start->bytes.begin(), start->bytes.end()),
        std::move(container.source));
  }
  return container;
}

std::optional<ArithmeticEnvironment> ChooseEnvironment(const std::string& path,
                                                       const PlainHeader& header,
                                                       const std::string& requested,
                                                       CommandResult& failure) {
  const std::optional<ArithmeticEnvironment> written = EnvironmentForCode(header.environment_code);
  const std::optional<ArithmeticEnvironment> forced = ParseEnvironmentName(requested);
  if (!forced) {
    if (written) return written;
    failure = CommandResult::Fail(
        ExitCode::kNotAContainer,
        "'" + path + "' has the unknown environment code " + Hex(header.environment_code),
        "--env soft or --env x87 deciphers it anyway");
    return std::nullopt;
  }
  if (written && *written != *forced) {
    failure = CommandResult::Fail(ExitCode::kOtherEnvironment,
                                  "'" + path + "' was written in the " + EnvironmentName(*written) +
                                      " environment (" + Hex(header.environment_code) +
                                      "), not in " + EnvironmentName(*forced),
                                  "use --env auto");
    return std::nullopt;
  }
  return forced;
}

}  // namespace kelvo
