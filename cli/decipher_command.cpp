#include "cli/decipher_command.h"

#include <algorithm>
#include <memory>

#include "cipher/x87/x87_choice.h"
#include "cli/batch_run.h"
#include "cli/container_failure.h"
#include "cli/container_input.h"
#include "cli/file_names.h"
#include "cli/input_list.h"
#include "cli/input_set.h"
#include "cli/key_ring.h"
#include "cli/option_checks.h"
#include "cli/output_checks.h"
#include "cli/output_claims.h"
#include "cli/planned_input.h"
#include "cli/planned_key_choice.h"
#include "cli/planned_target.h"
#include "cli/run_failure.h"
#include "cli/settling.h"
#include "cli/source_disposal.h"
#include "cli/standard_streams.h"
#include "container/runs/file_run.h"
#include "container/runs/overlapped_io.h"
#include "container/runs/stream_pass.h"
#include "platform/os/paths.h"
#include "platform/os/system_failure.h"

namespace kelvo {
namespace {

// The container as its run reads it: a file opened again, or standard input from its start.
struct RunInput {
  std::optional<InputFile> file;
  ByteSource* standard_input = nullptr;

  ByteSource& source() { return file ? *file : *standard_input; }
};

struct DecipherRun {
  std::shared_ptr<ContainerInput> container;
  std::string input;
  OutputKind kind;
  std::string output;
  bool force;
  std::optional<FileAttributes> keep;
  const CipherKey* key;
  bool overlap;
  PlannedDisposal disposal;
  std::optional<std::string> name_note;  // the output takes the stored name, not the container's

  CommandResult operator()(std::atomic<uint64_t>& progress) const {
    CommandOutcome<RunInput> run_input = Reopen();
    if (!run_input) return run_input.failure();
    CountingSource source(run_input->source(), progress);
    StreamPass pass(source, overlap);
    PlannedKeyChoice choice(container->header, *key);
    PlannedTarget questions(kind, output, force, keep);
    const InputFile* file = run_input->file ? &*run_input->file : nullptr;
    const RunOutcome outcome = DecipherFile(choice, file, pass, questions);
    if (outcome.end == RunEnd::kDone) {
      CommandResult done = Notes(outcome);
      return outcome.source ? disposal.Apply(std::move(done), output, *outcome.source, progress)
                            : done;
    }
    return ContainerFailure(outcome, input,
                            kind == OutputKind::kNothing ? "" : "; nothing written");
  }

  CommandResult Notes(const RunOutcome& outcome) const {
    CommandResult done;
    if (name_note) done.notes.push_back(*name_note);
    if (outcome.other_last_bits) {
      done.notes.push_back("'" + input +
                           "' was written on another processor family: opened with its last "
                           "bits of the x87's partial tangent or logarithm");
    }
    if (outcome.header->HiSec()) {
      done.notes.push_back("'" + input +
                           "' is a HiSec container: nothing could confirm the password");
      if (key->environment() == ArithmeticEnvironment::kX87) done.notes.push_back(LastBitsUsed());
    }
    return done;
  }

  // Nothing tells a HiSec container's last bits, so the user hears which were taken.
  std::string LastBitsUsed() const {
    const bool rounded = X87LastBitsWritten() == X87LastBits::kCorrectlyRounded;
    std::string note = "'" + input + "' was deciphered with the " +
                       (rounded ? "correctly rounded last bits" : "last bits of this x87 unit") +
                       " in its key schedule";
    if (!X87UnitPresent()) return note;
    return note + (rounded ? "; for those of this unit, try --x87-bits unit"
                           : "; for the correctly rounded ones, try --x87-bits rounded");
  }

  // The planned file opened again, the very one planned; standard input as it stands.
  CommandOutcome<RunInput> Reopen() const {
    RunInput run_input;
    if (!container->file) {
      run_input.standard_input = container->source.get();
      return run_input;
    }
    Outcome<InputFile> again = ReopenPlanned(*container->file);
    if (!again) return CommandResult::Fail(ExitCode::kFileError, again.failure().message);
    run_input.file.emplace(std::move(*again));
    return run_input;
  }
};

// What a container shows alone, for its settling.
struct PreparedDecipher : PreparedInput {
  using PreparedInput::PreparedInput;

  std::shared_ptr<ContainerInput> container;
  ArithmeticEnvironment environment{};
  OutputKind kind = OutputKind::kNothing;
  std::string output;
  std::optional<std::string> name_note;
  PlannedDisposal disposal;
  EntryId output_id;  // for its claim, when it is a file
  std::optional<FileAttributes> keep;
};

class DecipherPlanner final : public BatchPlanner {
 public:
  // All must outlive the planner.
  DecipherPlanner(const DecipherOptions& options, const InputPaths& inputs, const InputSet& read)
      : options_(options),
        inputs_(inputs),
        read_(read),
        keys_(options.password, false),
        disposals_(options.batch.disposal, read),
        claims_(
            inputs, [this](size_t input) { return UsualOutput(inputs_[input]); },
            "decipher one of them with -o OUT") {}

  uint64_t ExpectedWork(size_t input) const override { return disposals_.ExpectedWork(input); }
  // Standard input too, whose header is read in argument order.
  std::vector<size_t> PreparedFirst() const override {
    std::vector<size_t> first = disposals_.PlannedFirst();
    for (size_t input = 0; input < inputs_.size(); ++input) {
      if (inputs_.Is(input, kStandardStream)) first.push_back(input);
    }
    std::sort(first.begin(), first.end());
    return first;
  }

  SettleStep Prepare(size_t index) override {
    return [this, prepared = PrepareInput(index)]() mutable { return Settle(prepared); };
  }

  bool PasswordPending() const override { return !keys_.PasswordSettled(); }
  void Settled() override { keys_.ForgetPassword(); }

 private:
  PreparedDecipher PrepareInput(size_t index) const {
    PreparedDecipher prepared(index, inputs_[index]);
    const std::string& input = prepared.input;
    CommandOutcome<ContainerInput> container = ReadContainerInput(input);
    if (!container) return Refused(prepared, RefusedAt::kInput, container.failure());
    const CommandOutcome<ArithmeticEnvironment> environment =
        ChooseEnvironment(input, container->header, options_.environment);
    if (!environment) return Refused(prepared, RefusedAt::kInput, environment.failure());
    prepared.environment = *environment;
    if (!options_.verify) {
      const CommandOutcome<DecipheredName> chosen = ChooseOutput(input, container->header);
      if (!chosen) return Refused(prepared, RefusedAt::kInput, chosen.failure());
      prepared.output = chosen->path;
      prepared.name_note = chosen->note;
      prepared.kind =
          prepared.output == kStandardStream ? OutputKind::kHeldStandardOutput : OutputKind::kFile;
    }
    if (container->file) container->file->directory.reset();  // held again by the run
    const uint64_t size = container->size.value_or(0);
    CommandOutcome<PlannedDisposal> disposal =
        disposals_.Plan(input, container->file, size, prepared.kind == OutputKind::kFile);
    if (!disposal) return Refused(prepared, RefusedAt::kInput, disposal.failure());
    prepared.disposal = std::move(*disposal);
    prepared.container = std::make_shared<ContainerInput>(std::move(*container));
    if (prepared.kind == OutputKind::kFile) {
      prepared.output_id = EntryIdOf(prepared.output);
      const std::optional<SourceFile>& file = prepared.container->file;
      const std::optional<FileKey> input_file =
          file ? std::optional(FileKeyOf(file->identity)) : std::nullopt;
      if (CommandResult refused = CheckOutputFile(
              input, input_file, prepared.output, prepared.output_id, read_, options_.force,
              {"give another output name",
               "use --force to overwrite it, or give another output name"});
          !refused.ok()) {
        return Refused(prepared, RefusedAt::kOutput, std::move(refused));
      }
    }
    if (options_.batch.disposal != WipeMode::kKeep && prepared.container->header.HiSec()) {
      const std::string option = DisposalOption(options_.batch.disposal);
      return Refused(
          prepared, RefusedAt::kAfterKey,
          CommandResult::Fail(
              ExitCode::kUsage,
              "'" + input + "' is a HiSec container: nothing confirms the password, so " + option +
                  " could destroy it for a wrong one",
              "decipher it without " + option + ", check the output, then remove the container"));
    }
    if (options_.batch.preserve && prepared.kind == OutputKind::kFile) {
      prepared.keep = AttributesOf(input);
    }
    return prepared;
  }

  // The output a container mostly has: the one given, standard output for standard input, or
  // its own path without ".klv".
  std::string UsualOutput(const std::string& input) const {
    if (!options_.batch.output.empty()) return options_.batch.output;
    if (input == kStandardStream) return kStandardStream;
    return JoinDirectoryPart(DirectoryPart(input), NameWithoutExtension(input));
  }

  // The output path: the one given, standard output for standard input, or beside the
  // container the name it gives back.
  CommandOutcome<DecipheredName> ChooseOutput(const std::string& input,
                                              const PlainHeader& header) const {
    if (!options_.batch.output.empty()) return DecipheredName{options_.batch.output, std::nullopt};
    if (input == kStandardStream) return DecipheredName{kStandardStream, std::nullopt};
    Outcome<DecipheredName> named = DecipheredNameFor(input, header);
    if (!named) {
      return CommandResult::Fail(ExitCode::kFileError,
                                 "'" + input + "': " + named.failure().message,
                                 "give the output name: kelvo decipher -o OUT IN");
    }
    return std::move(*named);
  }

  PlannedFile Settle(PreparedDecipher& prepared) {
    const bool to_file = prepared.kind == OutputKind::kFile;
    if (CommandResult refused =
            SettleUpToKey(prepared.refused, prepared.index, prepared.input, disposals_,
                          to_file ? &claims_ : nullptr, prepared.output, prepared.output_id);
        !refused.ok()) {
      return refused;
    }
    const CommandOutcome<const CipherKey*> key = keys_.Key(prepared.environment);
    if (!key) return key.failure();
    if (prepared.refused.at == RefusedAt::kAfterKey) return prepared.refused.result;

    const PlainHeader& header = prepared.container->header;
    const std::string& input = prepared.input;
    const bool overlap =
        !prepared.container->size || *prepared.container->size >= kOverlapThreshold;
    const std::string said =
        !options_.verify ? input + " -> " + prepared.output + prepared.disposal.Said()
        : header.HiSec() ? input + ": read to its end (HiSec: nothing to match)"
                         : input + ": check bytes and checksum match";
    const uint64_t work = prepared.container->size.value_or(0) + prepared.disposal.work;
    DecipherRun run{std::move(prepared.container),
                    input,
                    prepared.kind,
                    std::move(prepared.output),
                    options_.force,
                    prepared.keep,
                    *key,
                    overlap,
                    std::move(prepared.disposal),
                    std::move(prepared.name_note)};
    return PlannedRun{work, std::move(run), said};
  }

  const DecipherOptions& options_;
  const InputPaths& inputs_;
  const InputSet& read_;
  KeyRing keys_;
  DisposalPlanner disposals_;
  OutputClaims claims_;
};

void AddContainerOptions(CLI::App& command, DecipherOptions& options, bool writes) {
  command
      .add_option("--env", options.environment,
                  "arithmetic: auto (from the container's code; the default), soft or x87")
      ->type_name("ENV")
      ->check(OneOf({"auto", "soft", "x87"}));
  if (writes) {
    command.add_flag("--force", options.force, "overwrite existing output files");
  }
  AddPasswordOptions(command, options.password);
  AddBatchOptions(command, options.batch, writes);
  command.add_option("FILE", options.batch.arguments, "containers (none or \"-\": standard input)");
}

}  // namespace

void AddDecipherCommand(CLI::App& app, DecipherOptions& options) {
  CLI::App* command = app.add_subcommand(
      "decipher",
      "decipher containers; each output goes beside its container, under the name it "
      "came from");
  AddContainerOptions(*command, options, true);
}

void AddVerifyCommand(CLI::App& app, DecipherOptions& options) {
  CLI::App* command = app.add_subcommand(
      "verify", "check that containers' check bytes and checksum match, writing nothing");
  AddContainerOptions(*command, options, false);
  options.verify = true;
}

ExitCode RunDecipher(DecipherOptions& options, StatusOutput& status) {
  const char* command = options.verify ? "verify" : "decipher";
  if (CommandResult refused = CheckArguments(options.batch, options.password, command);
      !refused.ok()) {
    status.Report(refused, "");
    return refused.code;
  }
  const InputList inputs =
      ExpandInputs(options.batch.arguments, options.batch.recursive, HasContainerExtension);
  for (const std::string& warning : inputs.warnings) status.Warn(warning);
  const unsigned jobs = JobCount(options.batch);
  const InputSet read(inputs.paths, options.password.file, jobs);
  DecipherPlanner planner(options, inputs.paths, read);
  const bool announce = options.batch.verbose || options.verify || inputs.paths.size() > 1;
  return RunPlanned(planner, inputs.paths, jobs, announce, status);
}

}  // namespace kelvo
