#include "cli/help_formatter.h"

namespace kelvo {

HelpFormatter::HelpFormatter() {
  label("Subcommands", "Commands");
  label("SUBCOMMAND", "COMMAND");
  label("Positionals", "Files");
}

std::string HelpFormatter::make_option_name(const CLI::Option* option, bool is_positional) const {
  if (is_positional) return option->get_name(true, false);
  std::string names;
  for (const std::string& name : option->get_snames()) names += (names.empty() ? "-" : ",-") + name;
  for (const std::string& name : option->get_lnames())
    names += (names.empty() ? "--" : ",--") + name;
  return names;
}

std::string HelpFormatter::make_option_opts(const CLI::Option* option) const {
  const bool many = option->get_expected_max() == CLI::detail::expected_max_vector_size;
  if (!option->nonpositional()) return many ? "..." : "";
  if (option->get_expected_min() == 0) return "";  // a flag
  return " " + option->get_type_name() + (many ? "..." : "");
}

void UseKelvoHelp(CLI::App& app) {
  app.formatter(std::make_shared<HelpFormatter>());
  app.set_help_flag("-h,--help", "show this help");
}

}  // namespace kelvo
