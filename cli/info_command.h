#pragma once

#include <ostream>
#include <string>

#include "cli/exit_codes.h"

namespace CLI {
class App;
}

namespace kelvo {

struct InfoOptions {
  std::string input;
};

void AddInfoCommand(CLI::App& app, InfoOptions& options);
CommandResult RunInfo(const InfoOptions& options, std::ostream& out);

}  // namespace kelvo
