#include "cli/input_list.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/system_failure.h"

namespace kelvo {
namespace {

namespace fs = std::filesystem;

void Walk(const std::string& directory, bool (*wanted)(const std::string&), InputList& list) {
  std::vector<std::string> found;
  std::error_code error;
  fs::recursive_directory_iterator walk(directory, error);
  for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
    const fs::file_status status = walk->symlink_status(error);
    if (error) break;
    const std::string path = walk->path().string();
    if (fs::is_directory(status)) continue;
    if (fs::is_symlink(status)) {
      list.warnings.push_back("skipped " + Quoted(path) + ": a symbolic link");
    } else if (!fs::is_regular_file(status)) {
      list.warnings.push_back("skipped " + Quoted(path) + ": not a regular file");
    } else if (wanted(walk->path().filename().string())) {
      found.push_back(path);
    }
  }
  if (error) {
    list.warnings.push_back("cannot read all of " + Quoted(directory) + ": " + error.message());
  }
  std::sort(found.begin(), found.end());
  list.paths.insert(list.paths.end(), found.begin(), found.end());
}

}  // namespace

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
