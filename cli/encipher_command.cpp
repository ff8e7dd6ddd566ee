#include "cli/encipher_command.h"

#include <memory>

#include "cli/batch_run.h"
#include "cli/environment_option.h"
#include "cli/file_names.h"
#include "cli/input_list.h"
#include "cli/input_set.h"
#include "cli/key_reference.h"
#include "cli/key_ring.h"
#include "cli/option_checks.h"
#include "cli/planned_call.h"
#include "cli/planned_input.h"
#include "cli/planned_target.h"
#include "cli/run_failure.h"
#include "cli/source_disposal.h"
#include "cli/standard_streams.h"
#include "cli/taken_output.h"
#include "container/runs/file_run.h"
#include "container/runs/overlapped_io.h"
#include "container/runs/stream_pass.h"
#include "platform/os/descriptor_stream.h"
#include "platform/os/input_file.h"
#include "platform/os/paths.h"
#include "platform/os/terminal.h"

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

// The name to store, checked as a reader will check it: the one given, the input's, or for
// standard input the output's without ".klv" (a fixed one without an output file).
CommandOutcome<NameToStore> ChooseStoredName(const EncipherOptions& options,
                                             const std::string& input, const std::string& output) {
  const bool given = options.stored_name.has_value();
  std::string name = given ? *options.stored_name : NamePart(input);
  if (!given && input == kStandardStream) {
    name = NameWithoutExtension(output);
    if (name.empty()) name = output == kStandardStream ? kStandardInputName : NamePart(output);
  }
  Outcome<NameToStore> stored = NameToStoreFor(name, output);
  if (!stored) {
    return CommandResult::Fail(ExitCode::kUsage, stored.failure().message,
                               given ? "" : "store another name with --name NAME");
  }
  return std::move(*stored);
}

struct EncipherRun {
  std::shared_ptr<ByteSource> standard_input;  // or the file, opened when the run starts
  std::optional<SourceFile> file;
  OutputKind kind;
  std::string output;
  bool force;
  std::optional<FileAttributes> keep;
  const CipherKey* key;
  bool hisec;
  StoredNameField stored_name;
  CommandResult done;  // its notes
  bool overlap;
  PlannedDisposal disposal;

  CommandResult operator()(std::atomic<uint64_t>& progress) const {
    std::optional<InputFile> opened;
    if (file) {
      Outcome<InputFile> in = InputFile::Open(file->path);
      if (!in) return CommandResult::Fail(ExitCode::kFileError, in.failure().message);
      if (Status same = CheckStillPlanned(*file, SourceFileOf(*in)); !same) {
        return CommandResult::Fail(ExitCode::kFileError, same.failure().message);
      }
      opened = std::move(*in);
    }
    ByteSource& input = opened ? static_cast<ByteSource&>(*opened) : *standard_input;
    CountingSource counted(input, progress);
    StreamPass pass(counted, overlap);
    PlannedTarget questions(kind, output, force, keep);
    ContainerWriter writer(*key, hisec, stored_name);
    const RunOutcome outcome = EncipherFile(writer, opened ? &*opened : nullptr, pass, questions);
    if (outcome.end != RunEnd::kDone) return FileFailure(outcome);
    return outcome.source ? disposal.Apply(done, output, *outcome.source, progress) : done;
  }
};

class EncipherPlanner {
 public:
  // `read` and `status` must outlive the planner.
  EncipherPlanner(const EncipherOptions& options, const InputSet& read, StatusOutput& status)
      : options_(options),
        read_(read),
        status_(status),
        keys_(options.password, true),
        disposals_(options.batch.disposal) {}

  PlannedFile Plan(const std::string& input) {
    const bool from_stdin = input == kStandardStream;
    const CommandOutcome<std::string> chosen = ChooseOutput(input);
    if (!chosen) return chosen.failure();
    const std::string& output = *chosen;
    const bool to_stdout = output == kStandardStream;

    std::shared_ptr<ByteSource> standard_input;
    std::optional<SourceFile> opened;
    uint64_t size = 0;
    if (from_stdin) {
      standard_input = std::make_shared<FdSource>(kStandardInput);
    } else {
      // Opened to refuse what is no regular file now; closed again until the run starts.
      Outcome<InputFile> file = InputFile::Open(input);
      if (!file) return CommandResult::Fail(ExitCode::kFileError, file.failure().message);
      size = file->Size();
      opened = PlannedFileOf(*file);
    }
    CommandOutcome<PlannedDisposal> disposal = disposals_.Plan(input, opened, size, !to_stdout);
    if (!disposal) return disposal.failure();
    if (!to_stdout) {
      if (CommandResult refused = CheckOutput(input, output); !refused.ok()) return refused;
    }
    const CommandOutcome<NameToStore> stored_name = ChooseStoredName(options_, input, output);
    if (!stored_name) return stored_name.failure();
    const CommandOutcome<const CipherKey*> key =
        keys_.Key(*ParseEnvironmentName(options_.environment));
    if (std::optional<std::string> warning = keys_.TakeWarning()) status_.Warn(*warning);
    if (!key) return key.failure();

    CommandResult done = Notes(**key, *stored_name);
    const std::optional<FileAttributes> keep =
        options_.batch.preserve && !to_stdout ? AttributesOf(input) : std::nullopt;
    const std::string said = input + " -> " + output + disposal->Said();
    const uint64_t work = size + disposal->work;
    EncipherRun run{std::move(standard_input),
                    opened,
                    to_stdout ? OutputKind::kStandardOutput : OutputKind::kFile,
                    output,
                    options_.force,
                    keep,
                    *key,
                    options_.hisec,
                    stored_name->field,
                    std::move(done),
                    from_stdin || size >= kOverlapThreshold,
                    std::move(*disposal)};
    return PlannedRun{work, std::move(run), said};
  }

  // --keyref: the password opens that container, or nothing is planned.
  CommandResult CheckReference() {
    return options_.keyref.empty() ? CommandResult::Ok()
                                   : CheckKeyReference(options_.keyref, keys_);
  }

  void Done() { keys_.ForgetPassword(); }

 private:
  // The output path: the one given, standard output for standard input, or the input's name
  // with ".klv"; never a terminal.
  CommandOutcome<std::string> ChooseOutput(const std::string& input) {
    const bool from_stdin = input == kStandardStream;
    const std::string& given = options_.batch.output;
    std::string output = !given.empty() ? given
                         : from_stdin   ? kStandardStream
                                        : input + kContainerExtension;
    if (output == kStandardStream && IsTerminal(kStandardOutput)) {
      return CommandResult::Fail(ExitCode::kUsage, "will not write a container to a terminal",
                                 "redirect standard output to a file, or give an output name");
    }
    return output;
  }

  // What the run will say besides its line: a weak password, a name cut or changed to fit.
  CommandResult Notes(const CipherKey& key, const NameToStore& stored_name) const {
    CommandResult done;
    if (std::optional<std::string> warning = ConstantOffsetWarning(key, options_.hisec)) {
      done.notes.push_back(*warning);
    }
    if (stored_name.note) done.notes.push_back(*stored_name.note);
    return done;
  }

  CommandResult CheckOutput(const std::string& input, const std::string& output) {
    if (IsSameFile(input, output)) {
      return CommandResult::Fail(ExitCode::kUsage,
                                 "input and output are the same file: '" + output + "'");
    }
    if (CommandResult refused = read_.CheckOutput(output); !refused.ok()) return refused;
    if (EntryExists(output) && !options_.force) {
      return TakenOutput(output, "use --force to overwrite it");
    }
    if (const std::string owner = claims_.Claim(output, input); !owner.empty()) {
      return CommandResult::Fail(ExitCode::kOutputExists,
                                 "'" + output + "' is already the output of '" + owner + "'");
    }
    return CommandResult::Ok();
  }

  const EncipherOptions& options_;
  const InputSet& read_;
  StatusOutput& status_;
  KeyRing keys_;
  OutputClaims claims_;
  DisposalPlanner disposals_;
};

}  // namespace

void AddEncipherCommand(CLI::App& app, EncipherOptions& options) {
  CLI::App* command = app.add_subcommand("encipher", "encipher files into containers");
  command->add_flag("--hisec", options.hisec,
                    "HiSec mode: no check bytes and no checksum, so nothing confirms a guess");
  command
      ->add_option("--env", options.environment,
                   "arithmetic: x87 (0x47, the default) or soft (0x44)")
      ->type_name("ENV")
      ->check(OneOf({"soft", "x87"}));
  command
      ->add_option("--name", options.stored_name,
                   "name stored in the container (default: the input's name); one input only")
      ->type_name("NAME");
  command->add_flag("--force", options.force, "overwrite existing output files");
  command
      ->add_option("--keyref", options.keyref,
                   "a container the password must open first; the password is then asked once")
      ->type_name("CONTAINER");
  AddPasswordOptions(*command, options.password);
  AddBatchOptions(*command, options.batch, true);
  command->add_option("FILE", options.batch.arguments,
                      "files to encipher, each into FILE.klv (none or \"-\": standard input)");
}

ExitCode RunEncipher(EncipherOptions& options, StatusOutput& status) {
  if (CommandResult refused = CheckArguments(options.batch, options.password, "encipher");
      !refused.ok()) {
    status.Report(refused, "");
    return refused.code;
  }
  const InputList inputs =
      ExpandInputs(options.batch.arguments, options.batch.recursive,
                   [](const std::string& name) { return !HasContainerExtension(name); });
  for (const std::string& warning : inputs.warnings) status.Warn(warning);
  if (options.stored_name && inputs.paths.size() > 1) {
    const CommandResult refused =
        CommandResult::Fail(ExitCode::kUsage, "--name is for one input only",
                            "leave it out: each file stores its own name");
    status.Report(refused, "");
    return refused.code;
  }
  // The reference confirms the password better than typing it twice.
  if (!options.keyref.empty()) options.password.once = true;
  const InputSet read(inputs.paths, options.password.file, options.keyref);
  EncipherPlanner planner(options, read, status);
  if (CommandResult refused = planner.CheckReference(); !refused.ok()) {
    status.Report(refused, "");
    return refused.code;
  }
  return PlanAndRun(planner, inputs.paths, options.batch, false, status);
}

}  // namespace kelvo
