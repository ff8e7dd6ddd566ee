#include "cli/nearest_option.h"

#include <algorithm>
#include <vector>

#include "cli/nearest_word.h"

namespace kelvo {

std::string_view OptionName(std::string_view word) {
  std::string_view name = word.substr(0, word.find('='));
  name.remove_prefix(std::min(name.find_first_not_of('-'), name.size()));
  return name;
}

std::optional<std::string> NearestOption(const CLI::App& command, std::string_view word) {
  std::vector<std::string> names;
  for (const CLI::Option* option : command.get_options()) {
    for (const std::string& long_name : option->get_lnames()) names.push_back(long_name);
  }
  const std::optional<std::string> nearest = NearestWord(OptionName(word), names);
  if (!nearest) return std::nullopt;
  return "--" + *nearest;
}

}  // namespace kelvo
