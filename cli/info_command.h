#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/exit_codes.h"
#include "cli/status_output.h"

namespace CLI {
class App;
}

namespace kelvo {

struct InfoOptions {
  std::vector<std::string> inputs;
  bool recursive = false;
  bool json = false;
};

void AddInfoCommand(CLI::App& app, InfoOptions& options);
// Shows each container's plain header on `out`; 0 when every file was a container, else the
// first failure's code.
ExitCode RunInfo(InfoOptions& options, std::ostream& out, StatusOutput& status);

}  // namespace kelvo
