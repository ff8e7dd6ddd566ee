#include "cli/input_list.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "cli/output_target.h"
#include "platform/os/descriptor_stream.h"
#include "platform/os/system_failure.h"
#include "platform/os/terminal.h"

namespace kelvo {
namespace {

namespace fs = std::filesystem;

// One directory and, depth first, those beneath it. A directory that cannot be read is named
// in a warning, and the walk goes on with the rest.
void WalkInto(const fs::path& directory, bool (*wanted)(const std::string&),
              std::vector<std::string>& found, std::vector<std::string>& warnings) {
  std::error_code error;
  fs::directory_iterator entries(directory, error);
  for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
    const fs::file_status status = entries->symlink_status(error);
    if (error) break;
    const std::string path = entries->path().string();
    if (fs::is_directory(status)) {
      WalkInto(entries->path(), wanted, found, warnings);
    } else if (fs::is_symlink(status)) {
      warnings.push_back("skipped " + Quoted(path) + ": a symbolic link");
    } else if (!fs::is_regular_file(status)) {
      warnings.push_back("skipped " + Quoted(path) + ": not a regular file");
    } else if (wanted(entries->path().filename().string())) {
      found.push_back(path);
    }
  }
  if (error) {
    warnings.push_back(
        SystemFailure("cannot read all of " + Quoted(directory.string()), error.value()).message);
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
    std::error_code error;
    if (recursive && fs::is_directory(fs::status(argument, error))) {
      Walk(argument, wanted, list);
    } else {
      list.paths.push_back(argument);
    }
  }
  return list;
}

}  // namespace kelvo
