#include "cli/help_formatter.h"

#include <sstream>
#include <string_view>

namespace kelvo {
namespace {

// Where the descriptions begin: room for the longest option, "  --password-file FILE".
constexpr size_t kNameColumn = 24;

// Characters as a terminal counts them: UTF-8 continuation bytes take no column.
size_t Columns(std::string_view text) {
  size_t columns = 0;
  for (const char c : text) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return columns;
}

// Each line of `text` filled to `width` columns at its blanks (a longer word stands alone);
// every line but the first begins with `indent`.
std::string Wrapped(const std::string& text, size_t width, const std::string& indent) {
  std::string wrapped;
  std::istringstream lines(text);
  std::string line;
  bool first_line = true;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string word;
    size_t used = 0;
    if (!first_line) wrapped += "\n" + indent;
    first_line = false;
    while (words >> word) {
      if (used > 0 && used + 1 + Columns(word) > width) {
        wrapped += "\n" + indent;
        used = 0;
      } else if (used > 0) {
        wrapped += ' ';
        ++used;
      }
      wrapped += word;
      used += Columns(word);
    }
  }
  return wrapped;
}

}  // namespace

HelpFormatter::HelpFormatter() {
  label("Subcommands", "Commands");
  label("SUBCOMMAND", "COMMAND");
  label("Positionals", "Files");
  column_width(kNameColumn);
}

std::string HelpFormatter::make_option(const CLI::Option* option, bool is_positional) const {
  return Row(make_option_name(option, is_positional) + make_option_opts(option),
             make_option_desc(option));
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

std::string HelpFormatter::make_subcommand(const CLI::App* command) const {
  return Row(command->get_display_name(true), command->get_description());
}

std::string HelpFormatter::make_description(const CLI::App* app) const {
  const std::string description = CLI::Formatter::make_description(app);
  return description.empty() ? description : Wrapped(description, kHelpWidth, "") + "\n";
}

std::string HelpFormatter::Row(const std::string& name, const std::string& description) const {
  std::string row = "  " + name;
  if (!description.empty()) {
    const std::string indent(column_width_, ' ');
    const size_t used = Columns(row);
    // A name that leaves less than two blanks puts its description on the next line.
    row += used + 2 <= column_width_ ? std::string(column_width_ - used, ' ') : "\n" + indent;
    row += Wrapped(description, kHelpWidth - column_width_, indent);
  }
  return row + "\n";
}

void UseKelvoHelp(CLI::App& app) {
  app.formatter(std::make_shared<HelpFormatter>());
  app.set_help_flag("-h,--help", "show this help");
}

}  // namespace kelvo
