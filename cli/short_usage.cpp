#include "cli/short_usage.h"

#include <vector>

namespace kelvo {

std::string CommandList(const CLI::App& app) {
  const std::vector<const CLI::App*> commands = app.get_subcommands({});
  std::string list = "the commands are";
  for (size_t i = 0; i < commands.size(); ++i) {
    list += i == 0 ? " " : i + 1 == commands.size() ? " and " : ", ";
    list += commands[i]->get_name();
  }
  return list;
}

std::string ShortUsage(const CLI::App& app) {
  return std::string("usage: ") + kSynopsis + "\n" + CommandList(app) +
         "\nsee 'kelvo --help', and 'kelvo COMMAND --help' for a command's options\n";
}

}  // namespace kelvo
