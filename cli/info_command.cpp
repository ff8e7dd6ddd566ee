#include "cli/info_command.h"

#include <CLI/CLI.hpp>

#include "cipher/environment_code.h"
#include "cli/container_opening.h"
#include "platform/code_page.h"

namespace kelvo {

void AddInfoCommand(CLI::App& app, InfoOptions& options) {
  CLI::App* command = app.add_subcommand("info", "show a container's plain header");
  command->add_option("FILE", options.input, "the container")->required();
}

CommandResult RunInfo(const InfoOptions& options, std::ostream& out) {
  CommandResult failure;
  const std::optional<OpenedContainer> container = OpenContainer(options.input, failure);
  if (!container) return failure;
  const PlainHeader& header = container->header;
  const uint64_t overhead = layout::OverheadLength(header.HiSec());
  const uint64_t size = container->file.Size();
  std::string stored_name(header.stored_name.begin(), header.stored_name.end());
  stored_name.erase(stored_name.find_last_not_of(' ') + 1);

  out << VersionText(VersionTextForm::kMenuEnglish, "environment", header.environment_code)
             .substr(10)
      << "\n";
  out << "mode        : " << (header.HiSec() ? "HiSec" : "normal") << "\n";
  out << "stored name : " << Cp437ToUtf8(stored_name) << "\n";
  out << "payload     : " << (size > overhead ? size - overhead : 0) << " bytes\n";
  return CommandResult::Ok();
}

}  // namespace kelvo
