#include "cli/input_list.h"

#include <algorithm>

#include "container/runs/output_target.h"
#include "platform/os/descriptor_stream.h"
#include "platform/os/directory_listing.h"
#include "platform/os/paths.h"
#include "platform/os/system_failure.h"
#include "platform/os/terminal.h"

namespace kelvo {
namespace {

// One directory and, depth first, those beneath it. A directory that cannot be read is named
// in a warning, and the walk goes on with the rest.
void WalkInto(const std::string& directory, bool (*wanted)(const std::string&),
              std::vector<std::string>& found, std::vector<std::string>& warnings) {
  const DirectoryListing listing = ListDirectory(directory);
  for (const DirectoryEntry& entry : listing.entries) {
    const std::string path = JoinDirectoryPart(directory, entry.name);
    if (entry.kind == EntryKind::kDirectory) {
      WalkInto(path, wanted, found, warnings);
    } else if (entry.kind == EntryKind::kSymbolicLink) {
      warnings.push_back("skipped " + Quoted(path) + ": a symbolic link");
    } else if (entry.kind != EntryKind::kRegularFile) {
      warnings.push_back("skipped " + Quoted(path) + ": not a regular file");
    } else if (wanted(entry.name)) {
      found.push_back(path);
    }
  }
  if (listing.error != 0) {
    warnings.push_back(
        SystemFailure("cannot read all of " + Quoted(directory), listing.error).message);
  }
}

void Walk(const std::string& directory, bool (*wanted)(const std::string&), InputList& list) {
  std::vector<std::string> found;
  WalkInto(directory, wanted, found, list.warnings);
  std::sort(found.begin(), found.end());
  list.paths.insert(list.paths.end(), found.begin(), found.end());
}

}  // namespace

CommandResult DefaultToStandardInput(std::vector<std::string>& arguments,
                                     std::string_view command) {
  if (!arguments.empty()) return CommandResult::Ok();
  if (IsTerminal(kStandardInput)) {
    return CommandResult::Fail(ExitCode::kUsage, "no file given",
                               "name the files: kelvo " + std::string(command) +
                                   " [options] FILE..., or give '-' to read standard input");
  }
  arguments.push_back(kStandardStream);
  return CommandResult::Ok();
}

bool HasContainerExtension(const std::string& name) {
  if (name.size() < 4) return false;
  std::string extension = name.substr(name.size() - 4);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".klv";
}

InputList ExpandInputs(const std::vector<std::string>& arguments, bool recursive,
                       bool (*wanted)(const std::string& name)) {
  InputList list;
  for (const std::string& argument : arguments) {
    if (recursive && IsDirectory(argument)) {
      Walk(argument, wanted, list);
    } else {
      list.paths.push_back(argument);
    }
  }
  return list;
}

}  // namespace kelvo
