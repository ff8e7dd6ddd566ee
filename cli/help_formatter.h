#pragma once
// kelvo's --help in its own words: an option and the name of its value ("-j,--jobs N",
// "FILE..."), without the parser's notes on defaults, exclusions and flag values, which the
// descriptions say where they matter.

#include <CLI/CLI.hpp>
#include <memory>
#include <string>

namespace kelvo {

class HelpFormatter : public CLI::Formatter {
 public:
  HelpFormatter();
  std::string make_option_name(const CLI::Option* option, bool is_positional) const override;
  std::string make_option_opts(const CLI::Option* option) const override;
};

// Sets the formatter and the help flag on `app`; call before adding commands, which take both
// over.
void UseKelvoHelp(CLI::App& app);

}  // namespace kelvo
