/*
 * Tests the password against an existing container by deciphering it in full with no output, so
 * that success means the whole run ended well. Refusals that need no password come before the key
 * is asked of the ring, which may prompt for it. The key scheduled here stays in the ring for the
 * files that follow.
 */
#include "cli/key_reference.h"

#include "cli/container_failure.h"
#include "cli/container_input.h"
#include "cli/planned_key_choice.h"
#include "cli/planned_target.h"
#include "container/runs/file_run.h"
#include "container/runs/overlapped_io.h"
#include "container/runs/stream_pass.h"
#include "platform/os/system_failure.h"

namespace kelvo {

CommandResult CheckKeyReference(const std::string& path, KeyRing& keys) {
  if (path == kStandardStream) {
    return CommandResult::Fail(ExitCode::kUsage, "--keyref names a container file, not a stream",
                               "name a container this password opens");
  }
  const CommandOutcome<ContainerInput> container = ReadContainerInput(path);
  if (!container) return container.failure();
  const PlainHeader& header = container->header;
  // Without this refusal a wrong password could pass, and the guard would guard nothing.
  if (header.HiSec()) {
    return CommandResult::Fail(
        ExitCode::kUsage, Quoted(path) + " is a HiSec container: nothing in it confirms a password",
        "give --keyref a container enciphered without --hisec");
  }
  const CommandOutcome<ArithmeticEnvironment> environment = OwnEnvironment(path, header);
  if (!environment) return environment.failure();
  const CommandOutcome<const CipherKey*> key = keys.Key(*environment);
  if (!key) return key.failure();

  Outcome<InputFile> file = InputFile::Open(path);
  if (!file) return CommandResult::Fail(ExitCode::kFileError, file.failure().message);
  // Only a container of at least kOverlapThreshold bytes is read with overlapped input.
  StreamPass pass(*file, file->Size() >= kOverlapThreshold);
  PlannedKeyChoice choice(header, **key);
  const std::string nowhere;
  const std::optional<FileAttributes> nothing_kept;
  PlannedTarget checked_only(OutputKind::kNothing, nowhere, false, nothing_kept);
  const RunOutcome outcome = DecipherFile(choice, &*file, pass, checked_only);
  if (outcome.end == RunEnd::kDone) return CommandResult::Ok();
  CommandResult refused = ContainerFailure(outcome, path, "");
  // Other failures concern the container itself and keep their own hint.
  if (refused.code == ExitCode::kWrongPassword) {
    refused.hint = "nothing is enciphered: the password must open the container of --keyref";
  }
  return refused;
}

}  // namespace kelvo
