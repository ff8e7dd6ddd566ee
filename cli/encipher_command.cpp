#include "cli/encipher_command.h"

#include "cli/environment_option.h"
#include "container/container_stream.h"
#include "platform/code_page.h"
#include "platform/input_file.h"
#include "platform/output_file.h"
#include "platform/paths.h"

namespace kelvo {
namespace {

constexpr char kContainerExtension[] = ".klv";
// Software-real passwords reach their cycle within some 27,000 offsets; a look that far is
// cheap, and the runs replay what it records.
constexpr uint64_t kSoftwareCycleProbe = uint64_t{1} << 16;

// A password whose offsets end in a fixed point leaves a bare substitution from there on.
std::optional<std::string> ConstantOffsetWarning(const CipherKey& key, bool hisec) {
  if (key.environment() != ArithmeticEnvironment::kSoftware) return std::nullopt;
  const OffsetCycle cycle = key.ProbeCycle(kSoftwareCycleProbe);
  if (cycle.period != 1) return std::nullopt;
  const uint64_t header_offsets =
      layout::kHeaderIterations + (hisec ? 0 : layout::kCheckBytesLength);
  const uint64_t from_byte = cycle.start > header_offsets ? cycle.start - header_offsets : 0;
  return "with this password every byte from byte " + std::to_string(from_byte) +
         " on gets the same offset: the cipher is then a bare substitution; choose another "
         "password";
}

// The name to store, checked as a reader will check it.
std::optional<StoredNameField> ChooseStoredName(const EncipherOptions& options,
                                                CommandResult& failure, bool& cut) {
  const bool given = !options.stored_name.empty();
  const std::string cp437 = Utf8ToCp437Lossy(given ? options.stored_name : NamePart(options.input));
  const StoredNameField field = MakeStoredName(cp437);
  if (Outcome<std::string> safe = StoredNameToCreate(field); !safe) {
    failure = CommandResult::Fail(ExitCode::kUsage, safe.failure().message,
                                  given ? "" : "store another name with --name NAME");
    return std::nullopt;
  }
  cut = cp437.size() > field.size();
  return field;
}

}  // namespace

void AddEncipherCommand(CLI::App& app, EncipherOptions& options) {
  CLI::App* command = app.add_subcommand("encipher", "encipher a file into a container");
  command->add_flag("--hisec", options.hisec,
                    "HiSec mode: no check bytes and no checksum, so nothing confirms a guess");
  command->add_option("--env", options.environment, "arithmetic: x87 (0x47) or soft (0x44)")
      ->check(CLI::IsMember({"soft", "x87"}))
      ->capture_default_str();
  command->add_option("--name", options.stored_name,
                      "name stored in the container (default: the input's name)");
  command->add_flag("--force", options.force, "overwrite an existing output file");
  AddPasswordOptions(*command, options.password);
  command->add_option("IN", options.input, "the file to encipher")->required();
  command->add_option("OUT", options.output, "the container (default: IN.klv)");
}

CommandResult RunEncipher(const EncipherOptions& options) {
  const std::string output =
      options.output.empty() ? options.input + kContainerExtension : options.output;
  Outcome<InputFile> input = InputFile::Open(options.input);
  if (!input) return CommandResult::Fail(ExitCode::kFileError, input.failure().message);
  if (IsSameFile(options.input, output)) {
    return CommandResult::Fail(ExitCode::kUsage,
                               "input and output are the same file: '" + output + "'");
  }
  if (EntryExists(output) && !options.force) {
    return CommandResult::Fail(ExitCode::kOutputExists, "'" + output + "' already exists",
                               "use --force to overwrite it");
  }
  CommandResult failure;
  bool cut = false;
  const std::optional<StoredNameField> stored_name = ChooseStoredName(options, failure, cut);
  if (!stored_name) return failure;

  std::optional<Secret> password = ObtainPassword(options.password, true, failure);
  if (!password) return failure;
  const std::optional<CipherKey> key = CipherKey::Schedule(
      *ParseEnvironmentName(options.environment), {password->data(), password->size()});
  password.reset();
  if (!key) {
    return CommandResult::Fail(
        ExitCode::kPasswordRefused,
        "this password cannot be used: its key schedule meets a logarithm of zero",
        "choose another password");
  }

  CommandResult done;
  if (std::optional<std::string> warning = ConstantOffsetWarning(*key, options.hisec)) {
    done.notes.push_back(*warning);
  }

  Outcome<OutputFile> out = OutputFile::Create(output, options.force);
  if (!out) return CommandResult::Fail(ExitCode::kFileError, out.failure().message);
  ContainerWriter writer(*key, options.hisec, *stored_name);
  if (Outcome<uint64_t> written = WriteContainer(writer, *input, *out); !written) {
    return CommandResult::Fail(ExitCode::kFileError, written.failure().message);
  }
  if (Status committed = out->Commit(); !committed) {
    return CommandResult::Fail(ExitCode::kFileError, committed.failure().message);
  }
  if (cut) {
    done.notes.push_back(
        "the container holds only 12 bytes of the name: '" +
        Cp437ToUtf8({reinterpret_cast<const char*>(stored_name->data()), stored_name->size()}) +
        "'");
  }
  return done;
}

}  // namespace kelvo
