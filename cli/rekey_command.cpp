#include "cli/rekey_command.h"

#include <map>

#include "cipher/x87/x87_choice.h"
#include "cli/batch_run.h"
#include "cli/container_failure.h"
#include "cli/container_input.h"
#include "cli/input_list.h"
#include "cli/key_ring.h"
#include "cli/planned_input.h"
#include "cli/planned_key_choice.h"
#include "cli/standard_streams.h"
#include "container/runs/output_target.h"
#include "container/runs/overlapped_io.h"
#include "container/runs/rekey_run.h"
#include "container/runs/stream_pass.h"
#include "platform/os/paths.h"
#include "platform/os/system_failure.h"

namespace kelvo {
namespace {

// What rekey never replaces, asked while planning and again once the run has the file open.
CommandResult Unreplaceable(const std::string& input, const PlainHeader& header,
                            const FileIdentity& file) {
  if (header.HiSec()) {
    return CommandResult::Fail(
        ExitCode::kUsage,
        Quoted(input) +
            " is a HiSec container: nothing in it could tell a wrong old password, "
            "and its only copy would be replaced by noise",
        "decipher it, check the text, then encipher it under the new password");
  }
  if (file.links > 1) {
    return CommandResult::Fail(
        ExitCode::kUsage,
        Quoted(input) + " has other hard links, which would keep the old container",
        "rekey a copy, or remove its other names first");
  }
  return CommandResult::Ok();
}

struct RekeyRun {
  SourceFile planned;
  PlainHeader header;
  const CipherKey* old_key;
  const CipherKey* new_key;
  bool overlap;

  CommandResult operator()(std::atomic<uint64_t>& progress) const {
    const std::string& input = planned.path;
    Outcome<InputFile> file = ReopenPlanned(planned);
    if (!file) return CommandResult::Fail(ExitCode::kFileError, file.failure().message);
    if (CommandResult refused = Unreplaceable(input, header, file->identity()); !refused.ok()) {
      return refused;
    }
    CountingSource counted(*file, progress);
    StreamPass pass(counted, overlap);
    PlannedKeyChoice choice(header, *old_key);
    const RunOutcome outcome = RekeyFile(choice, *file, *new_key, pass);
    if (outcome.end != RunEnd::kDone) {
      return ContainerFailure(outcome, input, "; it is left as it was");
    }
    CommandResult done;
    if (outcome.other_last_bits) {
      const bool rounded = X87LastBitsWritten() == X87LastBits::kCorrectlyRounded;
      done.notes.push_back(Quoted(input) +
                           " was written on another processor family; its new container has " +
                           (rounded ? "the correctly rounded last bits" : "this unit's last bits"));
    }
    return done;
  }
};

// Each container is planned whole on the main thread, in argument order: its checks cost
// nothing beside its run, which reads and writes all of it.
class RekeyPlanner final : public BatchPlanner {
 public:
  // All must outlive the planner.
  RekeyPlanner(const RekeyOptions& options, const InputPaths& inputs, StatusOutput& status)
      : inputs_(inputs),
        status_(status),
        old_keys_(options.password, false),
        new_keys_(options.new_password, true) {}

  uint64_t ExpectedWork(size_t) const override { return 0; }
  std::vector<size_t> PreparedFirst() const override { return {}; }
  SettleStep Prepare(size_t input) override {
    return [this, input] { return Plan(inputs_[input]); };
  }
  bool PasswordPending() const override {
    return !old_keys_.PasswordSettled() || !new_keys_.PasswordSettled();
  }
  void Settled() override {
    old_keys_.ForgetPassword();
    new_keys_.ForgetPassword();
  }

 private:
  PlannedFile Plan(const std::string& input) {
    if (input == kStandardStream) {
      return CommandResult::Fail(ExitCode::kUsage, "rekey replaces container files, not a stream",
                                 "name the container's file");
    }
    if (IsSymbolicLink(input)) {
      return CommandResult::Fail(
          ExitCode::kUsage, Quoted(input) + " is a symbolic link: rekey replaces the file itself",
          "name the file it leads to");
    }
    CommandOutcome<ContainerInput> container = ReadContainerInput(input);
    if (!container) return container.failure();
    const PlainHeader& header = container->header;
    const CommandOutcome<ArithmeticEnvironment> environment = OwnEnvironment(input, header);
    if (!environment) return environment.failure();
    SourceFile& file = *container->file;
    if (CommandResult refused = Unreplaceable(input, header, file.identity); !refused.ok()) {
      return refused;
    }
    const auto [earlier, first] = planned_.try_emplace(FileKeyOf(file.identity), input);
    if (!first) {
      return CommandResult::Fail(ExitCode::kUsage,
                                 Quoted(input) + " is the same file as " + Quoted(earlier->second),
                                 "name each container once");
    }
    const CommandOutcome<const CipherKey*> old_key = old_keys_.Key(*environment);
    if (!old_key) return old_key.failure();
    const CommandOutcome<const CipherKey*> new_key = new_keys_.Key(*environment);
    if (std::optional<std::string> warning = new_keys_.TakeWarning()) status_.Warn(*warning);
    if (!new_key) return new_key.failure();

    file.directory.reset();  // held again by the run
    const uint64_t size = *container->size;
    RekeyRun run{std::move(file), header, *old_key, *new_key, size >= kOverlapThreshold};
    return PlannedRun{size, std::move(run), input + ": under the new password"};
  }

  const InputPaths& inputs_;
  StatusOutput& status_;
  KeyRing old_keys_;
  KeyRing new_keys_;
  std::map<FileKey, std::string> planned_;  // the file, the input that names it
};

}  // namespace

void AddRekeyCommand(CLI::App& app, RekeyOptions& options) {
  CLI::App* command = app.add_subcommand(
      "rekey", "put containers under a new password, the text never written to a file");
  options.password.name = "old password";
  options.new_password.prefix = "new-password";
  options.new_password.name = "new password";
  AddPasswordSources(*command, options.password);
  AddPasswordSources(*command, options.new_password);
  AddBatchOptions(*command, options.batch, false);
  command->add_option("CONTAINER", options.batch.arguments, "containers, each replaced in place");
}

ExitCode RunRekey(RekeyOptions& options, StatusOutput& status) {
  if (options.batch.arguments.empty()) {
    const CommandResult refused =
        CommandResult::Fail(ExitCode::kUsage, "no container given",
                            "name the containers: kelvo rekey [options] CONTAINER...");
    status.Report(refused, "");
    return refused.code;
  }
  const InputList inputs =
      ExpandInputs(options.batch.arguments, options.batch.recursive, HasContainerExtension);
  for (const std::string& warning : inputs.warnings) status.Warn(warning);
  RekeyPlanner planner(options, inputs.paths, status);
  return RunPlanned(planner, inputs.paths, JobCount(options.batch),
                    options.batch.verbose || inputs.paths.size() > 1, status);
}

}  // namespace kelvo
