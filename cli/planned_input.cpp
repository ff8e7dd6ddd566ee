#include "cli/planned_input.h"

#include "platform/os/file_identity.h"
#include "platform/os/system_failure.h"

namespace kelvo {
namespace {

Status CheckStillPlanned(const SourceFile& planned, const SourceFile& opened) {
  // Only another file is refused: one written to since is read as it is now.
  if (MatchFile(planned.identity, opened.identity) != FileMatch::kOther) return {};
  return Failure{Quoted(planned.path) + " is another file than when the call began"};
}

}  // namespace

SourceFile PlannedFileOf(const InputFile& file) {
  SourceFile planned = SourceFileOf(file);
  planned.directory.reset();
  return planned;
}

Outcome<InputFile> ReopenPlanned(const SourceFile& planned) {
  Outcome<InputFile> again = InputFile::Open(planned.path);
  if (!again) return again;
  if (Status same = CheckStillPlanned(planned, SourceFileOf(*again)); !same) return same.failure();
  return again;
}

}  // namespace kelvo
