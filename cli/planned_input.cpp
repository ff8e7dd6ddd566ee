#include "cli/planned_input.h"

#include "platform/system_failure.h"

namespace kelvo {

SourceFile IdentityOf(const std::string& path, const InputFile& file) {
  return SourceFile{path, file.device(), file.inode()};
}

Status CheckStillPlanned(const SourceFile& planned, const SourceFile& opened) {
  if (opened.device == planned.device && opened.inode == planned.inode) return {};
  return Failure{Quoted(planned.path) + " is another file than when the call began"};
}

}  // namespace kelvo
