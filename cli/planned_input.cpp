#include "cli/planned_input.h"

#include "platform/system_failure.h"

namespace kelvo {

SourceFile PlannedFileOf(const InputFile& file) {
  SourceFile planned = SourceFileOf(file);
  planned.directory.reset();
  return planned;
}

Status CheckStillPlanned(const SourceFile& planned, const SourceFile& opened) {
  if (opened.device == planned.device && opened.inode == planned.inode) return {};
  return Failure{Quoted(planned.path) + " is another file than when the call began"};
}

}  // namespace kelvo
