/*
 * Declares the options the file commands share and checks the combinations the parser cannot judge
 * by itself. AddBatchOptions binds each option to a field of the caller's BatchOptions, so that
 * object must outlive parsing; CheckArguments and JobCount then read the filled fields.
 */
#include "cli/batch_options.h"

#include <algorithm>

#include "cli/input_list.h"
#include "cli/option_checks.h"
#include "cli/source_disposal.h"
#include "container/runs/output_target.h"
#include "platform/os/usable_cpus.h"

namespace kelvo {

void AddBatchOptions(CLI::App& command, BatchOptions& options, bool writes) {
  if (writes) {
    command
        .add_option("-o,--output", options.output,
                    "the output, for one input (\"-\": standard output)")
        ->type_name("OUT");
    // The "!" makes the flag store false, so preserve keeps its default of true unless the flag is
    // given.
    command.add_flag("!--no-preserve", options.preserve,
                     "do not give the output the input's permission bits and modification time");
    AddDisposalOptions(command, options.disposal);
  }
  command.add_flag("-r,--recursive", options.recursive,
                   "take the files in directories, at any depth");
  command
      .add_option("-j,--jobs", options.jobs, "files worked on at once (default: the usable CPUs)")
      ->type_name("N")
      ->check(AtLeast(1));
  // Zero cannot be given for --jobs, which leaves it free to mean "not set" in JobCount.
  CLI::Option* quiet = command.add_flag("-q,--quiet", options.quiet, "say only what failed");
  CLI::Option* verbose = command.add_flag("-v,--verbose", options.verbose, "a line for every file");
  quiet->excludes(verbose);
}

unsigned JobCount(const BatchOptions& options) {
  if (options.jobs != 0) return options.jobs;
  return UsableCpus();
}

CommandResult CheckArguments(BatchOptions& options, const PasswordOptions& password,
                             std::string_view command) {
  // Comes first because it may put standard input in the place of missing arguments, and the
  // search below has to see that.
  if (CommandResult refused = DefaultToStandardInput(options.arguments, command); !refused.ok()) {
    return refused;
  }
  const bool reads_standard_input = std::find(options.arguments.begin(), options.arguments.end(),
                                              kStandardStream) != options.arguments.end();
  if (password.fd == 0 && reads_standard_input) {
    return CommandResult::Fail(ExitCode::kUsage,
                               "--password-fd 0 is standard input, which is an input here too",
                               "give the password on another descriptor: --password-fd 3 3<KEY");
  }
  // Recursion is refused even with a single argument, since one directory can yield many files.
  if (!options.output.empty() && (options.arguments.size() > 1 || options.recursive)) {
    return CommandResult::Fail(ExitCode::kUsage, "an output name is for one input only",
                               "leave out the output: each file then gets its own default name");
  }
  return CommandResult::Ok();
}

}  // namespace kelvo
