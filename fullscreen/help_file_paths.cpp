#include "fullscreen/help_file_paths.h"

namespace kelvo {
namespace {

// KELVO_DATA_DIR (absolute) and KELVO_DATA_DIR_FROM_BIN (relative to the programs'
// directory) come from the build.
constexpr char kHelpFileName[] = "kelvo21d.hlp";

}  // namespace

std::vector<std::string> HelpFilePathsFor(const std::string& executable_directory) {
  std::vector<std::string> paths = {kHelpFileName};
  if (!executable_directory.empty()) {
    paths.push_back(executable_directory + KELVO_DATA_DIR_FROM_BIN + "/" + kHelpFileName);
  }
  paths.push_back(std::string(KELVO_DATA_DIR) + "/" + kHelpFileName);
  return paths;
}

}  // namespace kelvo
