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

// A directory's entries in the order of the paths they stand for: a directory's name as if it
// ended in '/', which all the paths beneath it begin with.
std::vector<DirectoryEntry> InPathOrder(std::vector<DirectoryEntry> entries) {
  for (DirectoryEntry& entry : entries) {
    if (entry.kind == EntryKind::kDirectory) entry.name += '/';
  }
  std::sort(entries.begin(), entries.end(),
            [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
  for (DirectoryEntry& entry : entries) {
    if (entry.kind == EntryKind::kDirectory) entry.name.pop_back();
  }
  return entries;
}

// One directory and, depth first, those beneath it, so that the paths come sorted without a
// sort of them all. A directory that cannot be read is named in a warning, and the walk goes
// on with the rest.
void Walk(const std::string& directory, bool (*wanted)(const std::string&), InputList& list) {
  const std::string part = JoinDirectoryPart(directory, "");
  DirectoryListing listing = ListDirectory(directory);
  const size_t number = list.paths.AddDirectory(part);
  for (const DirectoryEntry& entry : InPathOrder(std::move(listing.entries))) {
    const std::string path = part + entry.name;
    if (entry.kind == EntryKind::kDirectory) {
      Walk(path, wanted, list);
    } else if (entry.kind == EntryKind::kSymbolicLink) {
      list.warnings.push_back("skipped " + Quoted(path) + ": a symbolic link");
    } else if (entry.kind != EntryKind::kRegularFile) {
      list.warnings.push_back("skipped " + Quoted(path) + ": not a regular file");
    } else if (wanted(entry.name)) {
      list.paths.Add(number, entry.name);
    }
  }
  if (listing.error != 0) {
    list.warnings.push_back(
        SystemFailure("cannot read all of " + Quoted(directory), listing.error).message);
  }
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
      list.paths.Add(argument);
    }
  }
  return list;
}

}  // namespace kelvo
