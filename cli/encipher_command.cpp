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
#include "cli/output_checks.h"
#include "cli/output_claims.h"
#include "cli/planned_input.h"
#include "cli/planned_target.h"
#include "cli/run_failure.h"
#include "cli/settling.h"
#include "cli/source_disposal.h"
#include "cli/standard_streams.h"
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
      Outcome<InputFile> in = ReopenPlanned(*file);
      if (!in) return CommandResult::Fail(ExitCode::kFileError, in.failure().message);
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

// What an input shows alone, for its settling.
struct PreparedEncipher : PreparedInput {
  using PreparedInput::PreparedInput;

  std::string output;
  std::shared_ptr<ByteSource> standard_input;
  std::optional<SourceFile> file;
  uint64_t size = 0;
  PlannedDisposal disposal;
  EntryId output_id;  // for its claim, when it is a file
  NameToStore stored_name;
  std::optional<FileAttributes> keep;

  bool to_stdout() const { return output == kStandardStream; }
};

class EncipherPlanner final : public BatchPlanner {
 public:
  // All must outlive the planner.
  EncipherPlanner(const EncipherOptions& options, const InputPaths& inputs, const InputSet& read,
                  StatusOutput& status)
      : options_(options),
        inputs_(inputs),
        status_(status),
        read_(read),
        keys_(options.password, true),
        disposals_(options.batch.disposal, read),
        claims_(
            inputs, [this](size_t input) { return OutputPath(inputs_[input]); }, "") {}

  uint64_t ExpectedWork(size_t input) const override { return disposals_.ExpectedWork(input); }
  std::vector<size_t> PreparedFirst() const override { return disposals_.PlannedFirst(); }

  SettleStep Prepare(size_t index) override {
    return [this, prepared = PrepareInput(index)]() mutable { return Settle(prepared); };
  }

  // --keyref: the password opens that container, or nothing is planned.
  CommandResult CheckReference() {
    return options_.keyref.empty() ? CommandResult::Ok()
                                   : CheckKeyReference(options_.keyref, keys_);
  }

  bool PasswordPending() const override { return !keys_.PasswordSettled(); }
  void Settled() override { keys_.ForgetPassword(); }

 private:
  // The output path: the one given, standard output for standard input, or the input's name
  // with ".klv".
  std::string OutputPath(const std::string& input) const {
    const std::string& given = options_.batch.output;
    return !given.empty()             ? given
           : input == kStandardStream ? kStandardStream
                                      : input + kContainerExtension;
  }

  PreparedEncipher PrepareInput(size_t index) const {
    PreparedEncipher prepared(index, inputs_[index]);
    const std::string& input = prepared.input;
    prepared.output = OutputPath(input);
    if (prepared.to_stdout() && IsTerminal(kStandardOutput)) {
      return Refused(
          prepared, RefusedAt::kInput,
          CommandResult::Fail(ExitCode::kUsage, "will not write a container to a terminal",
                              "redirect standard output to a file, or give an output name"));
    }
    if (input == kStandardStream) {
      prepared.standard_input = std::make_shared<FdSource>(kStandardInput);
    } else {
      // Opened to refuse what is no regular file now; closed again until the run starts.
      Outcome<InputFile> file = InputFile::Open(input);
      if (!file) {
        return Refused(prepared, RefusedAt::kInput,
                       CommandResult::Fail(ExitCode::kFileError, file.failure().message));
      }
      prepared.size = file->Size();
      prepared.file = PlannedFileOf(*file);
    }
    CommandOutcome<PlannedDisposal> disposal =
        disposals_.Plan(input, prepared.file, prepared.size, !prepared.to_stdout());
    if (!disposal) return Refused(prepared, RefusedAt::kInput, disposal.failure());
    prepared.disposal = std::move(*disposal);
    if (!prepared.to_stdout()) {
      prepared.output_id = EntryIdOf(prepared.output);
      const std::optional<FileKey> input_file =
          prepared.file ? std::optional(FileKeyOf(prepared.file->identity)) : std::nullopt;
      if (CommandResult refused =
              CheckOutputFile(input, input_file, prepared.output, prepared.output_id, read_,
                              options_.force, {"", "use --force to overwrite it"});
          !refused.ok()) {
        return Refused(prepared, RefusedAt::kOutput, std::move(refused));
      }
    }
    CommandOutcome<NameToStore> stored_name = ChooseStoredName(options_, input, prepared.output);
    if (!stored_name) return Refused(prepared, RefusedAt::kBeforeKey, stored_name.failure());
    prepared.stored_name = std::move(*stored_name);
    if (options_.batch.preserve && !prepared.to_stdout()) prepared.keep = AttributesOf(input);
    return prepared;
  }

  PlannedFile Settle(PreparedEncipher& prepared) {
    if (CommandResult refused = SettleUpToKey(prepared.refused, prepared.index, prepared.input,
                                              disposals_, prepared.to_stdout() ? nullptr : &claims_,
                                              prepared.output, prepared.output_id);
        !refused.ok()) {
      return refused;
    }
    const CommandOutcome<const CipherKey*> key =
        keys_.Key(*ParseEnvironmentName(options_.environment));
    keys_.ForgetPassword();  // one arithmetic, whose key the ring keeps
    if (std::optional<std::string> warning = keys_.TakeWarning()) status_.Warn(*warning);
    if (!key) return key.failure();
    if (!offset_warning_) offset_warning_ = ConstantOffsetWarning(**key, options_.hisec);

    const std::string said = prepared.input + " -> " + prepared.output + prepared.disposal.Said();
    const uint64_t work = prepared.size + prepared.disposal.work;
    const OutputKind kind = prepared.to_stdout() ? OutputKind::kStandardOutput : OutputKind::kFile;
    const bool overlap = prepared.standard_input || prepared.size >= kOverlapThreshold;
    EncipherRun run{std::move(prepared.standard_input),
                    std::move(prepared.file),
                    kind,
                    std::move(prepared.output),
                    options_.force,
                    prepared.keep,
                    *key,
                    options_.hisec,
                    prepared.stored_name.field,
                    Notes(prepared.stored_name),
                    overlap,
                    std::move(prepared.disposal)};
    return PlannedRun{work, std::move(run), said};
  }

  // What the run will say besides its line: a weak password, a name cut or changed to fit.
  CommandResult Notes(const NameToStore& stored_name) const {
    CommandResult done;
    if (*offset_warning_) done.notes.push_back(**offset_warning_);
    if (stored_name.note) done.notes.push_back(*stored_name.note);
    return done;
  }

  const EncipherOptions& options_;
  const InputPaths& inputs_;
  StatusOutput& status_;
  const InputSet& read_;
  KeyRing keys_;
  DisposalPlanner disposals_;
  OutputClaims claims_;
  std::optional<std::optional<std::string>> offset_warning_;  // of the key, once it is known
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
  const unsigned jobs = JobCount(options.batch);
  const InputSet read(inputs.paths, options.password.file, jobs, options.keyref);
  EncipherPlanner planner(options, inputs.paths, read, status);
  if (CommandResult refused = planner.CheckReference(); !refused.ok()) {
    status.Report(refused, "");
    return refused.code;
  }
  const bool announce = options.batch.verbose || inputs.paths.size() > 1;
  return RunPlanned(planner, inputs.paths, jobs, announce, status);
}

}  // namespace kelvo
