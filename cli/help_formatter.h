#pragma once
// kelvo's --help in its own words: an option and the name of its value ("-j,--jobs N",
// "FILE..."), without the parser's notes on defaults, exclusions and flag values, which the
// descriptions say where they matter; descriptions wrapped to fit 80 columns.

#include <CLI/CLI.hpp>
#include <memory>
#include <string>

namespace kelvo {

// The width every help text fits in, that of the smallest usual terminal.
inline constexpr size_t kHelpWidth = 80;

class HelpFormatter : public CLI::Formatter {
 public:
  HelpFormatter();
  std::string make_option(const CLI::Option* option, bool is_positional) const override;
  std::string make_option_name(const CLI::Option* option, bool is_positional) const override;
  std::string make_option_opts(const CLI::Option* option) const override;
  std::string make_subcommand(const CLI::App* command) const override;
  std::string make_description(const CLI::App* app) const override;

 private:
  // "  NAME" in the left column and the description wrapped in the right one.
  std::string Row(const std::string& name, const std::string& description) const;
};

// Sets the formatter and the help flag on `app`; call before adding commands, which take both
// over.
void UseKelvoHelp(CLI::App& app);

}  // namespace kelvo
