/*
 * Shows what containers' plain headers say, as text blocks or as one JSON array. RunInfo expands
 * the arguments and passes each path through ReadFacts, which reads the header and works out the
 * payload length from the total size. A failing input is reported and the loop goes on, the exit
 * code being settled by FirstFailure. Text is written as each input is done, while JSON is
 * gathered and written once after the last.
 */
#include "cli/info_command.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "cipher/environment_code.h"
#include "cli/batch_run.h"
#include "cli/container_input.h"
#include "cli/environment_option.h"
#include "cli/input_list.h"
#include "platform/os/code_page.h"
#include "platform/os/system_failure.h"

namespace kelvo {
namespace {

struct ContainerFacts {
  uint8_t environment_code = 0;
  std::string version;  // "version 2.1, with 80387 processor"
  bool hisec = false;
  std::string stored_name;          // UTF-8, trailing blanks dropped
  std::optional<uint64_t> payload;  // unknown only when standard input cannot be read on
};

CommandOutcome<ContainerFacts> ReadFacts(const std::string& path) {
  CommandOutcome<ContainerInput> container = ReadContainerInput(path);
  if (!container) return container.failure();
  const PlainHeader& header = container->header;
  std::string stored_name(header.stored_name.begin(), header.stored_name.end());
  stored_name.erase(stored_name.find_last_not_of(' ') + 1);

  uint64_t size = container->size.value_or(0);
  // The blocks are counted and dropped, so a piped container of any length needs only this one 64
  // KiB buffer.
  if (!container->size) {  // standard input: count it to its end
    std::vector<uint8_t> block(size_t{1} << 16);
    for (;;) {
      const Outcome<size_t> read = container->source->Read(block);
      if (!read) {
        return CommandResult::Fail(ExitCode::kFileError, read.failure().message);
      }
      if (*read == 0) break;
      size += *read;
    }
  }
  const uint64_t overhead = layout::OverheadLength(header.HiSec());
  // The sizes are unsigned: without this check a short container would wrap around to a huge
  // payload. A size equal to the overhead passes and gives a payload of 0 bytes.
  if (size < overhead) {
    // Told as deciphering tells it; an empty payload would be a guess.
    const bool in_header = size < layout::HeaderLength(header.HiSec());
    return CommandResult::Fail(
        ExitCode::kChangedContainer,
        "changed container: " + Quoted(path) +
            (in_header ? " ends inside its header" : " ends before its checksum"));
  }
  // substr(24) cuts a fixed-length lead so that the text begins at "version". The count depends on
  // the wording VersionText gives for these arguments, and a text shorter than 24 characters would
  // throw std::out_of_range.
  return ContainerFacts{
      header.environment_code,
      VersionText(VersionTextForm::kMenuEnglish, "environment", header.environment_code).substr(24),
      header.HiSec(), Cp437ToUtf8(stored_name), size - overhead};
}

// Reads the payload without a test, as ToJson does: ReadFacts sets it in every result it returns
// as a success.
void PrintText(const std::string& path, const ContainerFacts& facts, bool with_name,
               std::ostream& out) {
  if (with_name) out << "file        : " << Printable(path) << "\n";
  out << "environment : " << facts.version << "\n";
  out << "mode        : " << (facts.hisec ? "HiSec" : "normal") << "\n";
  out << "stored name : " << Printable(facts.stored_name) << "\n";
  out << "payload     : " << *facts.payload << " bytes\n";
}

// An environment code that EnvironmentForCode does not map becomes a JSON null, while the raw code
// is still given beside it.
nlohmann::json ToJson(const std::string& path, const ContainerFacts& facts) {
  const std::optional<ArithmeticEnvironment> environment =
      EnvironmentForCode(facts.environment_code);
  return {{"file", path},
          {"environment_code", facts.environment_code},
          {"environment", environment ? nlohmann::json(EnvironmentName(*environment)) : nullptr},
          {"version", facts.version},
          {"hisec", facts.hisec},
          {"stored_name", facts.stored_name},
          {"payload_bytes", *facts.payload}};
}

}  // namespace

// The parser keeps references to the fields of `options` and fills them while parsing, so
// `options` must outlive that.
void AddInfoCommand(CLI::App& app, InfoOptions& options) {
  CLI::App* command = app.add_subcommand("info", "show containers' plain headers");
  command->add_flag("--json", options.json, "one JSON array, an object per file");
  command->add_flag("-r,--recursive", options.recursive,
                    "take the containers in directories, at any depth");
  command->add_option("FILE", options.inputs, "containers (none or \"-\": standard input)");
}

ExitCode RunInfo(InfoOptions& options, std::ostream& out, StatusOutput& status) {
  if (CommandResult refused = DefaultToStandardInput(options.inputs, "info"); !refused.ok()) {
    status.Report(refused, "");
    return refused.code;
  }
  // The extension filter applies to directory walks alone; a file named as an argument is read
  // whatever it is called.
  const InputList inputs = ExpandInputs(options.inputs, options.recursive, HasContainerExtension);
  for (const std::string& warning : inputs.warnings) status.Warn(warning);
  ExitCode code = ExitCode::kSuccess;
  nlohmann::json list = nlohmann::json::array();
  bool first = true;
  for (size_t input = 0; input < inputs.paths.size(); ++input) {
    const std::string path = inputs.paths[input];
    const CommandOutcome<ContainerFacts> facts = ReadFacts(path);
    const CommandResult result = facts ? CommandResult::Ok() : facts.failure();
    code = FirstFailure(code, result);
    // A failed input still gets an object, with the error and its exit code, so the array has one
    // entry for each input, in order.
    if (options.json) {
      list.push_back(facts ? ToJson(path, *facts)
                           : nlohmann::json{{"file", path},
                                            {"error", result.message},
                                            {"exit_code", static_cast<int>(result.code)}});
    } else if (facts) {
      // The blank line goes between printed blocks: an input that failed leaves `first` as it was,
      // so the output never begins with one.
      if (!first) out << "\n";
      first = false;
      PrintText(path, *facts, inputs.paths.size() > 1, out);
    }
    status.Report(result, "");
  }
  if (options.json) {
    // Paths may hold bytes that are not valid UTF-8, on which dump would throw by default; the
    // replace handler writes U+FFFD for them instead.
    out << list.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  }
  return code;
}

}  // namespace kelvo
