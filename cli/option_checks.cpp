#include "cli/option_checks.h"

#include <charconv>
#include <climits>

#include "platform/system_failure.h"

namespace kelvo {

// CLI11 puts the option's name and ": " before a check's failure; UsageMessage() joins the two
// into "--jobs must ...".
CLI::Validator AtLeast(long minimum) {
  return CLI::Validator(
      [minimum](const std::string& value) -> std::string {
        long number = 0;
        const char* end = value.data() + value.size();
        const auto [stop, error] = std::from_chars(value.data(), end, number);
        const bool too_large = error == std::errc::result_out_of_range || number > INT_MAX;
        if (too_large && stop == end) return "must be at most " + std::to_string(INT_MAX);
        if (error != std::errc() || stop != end)
          return "must be a whole number, not " + Quoted(value);
        if (number < minimum) return "must be at least " + std::to_string(minimum);
        return "";
      },
      "");
}

CLI::Validator OneOf(std::vector<std::string> choices) {
  return CLI::Validator(
      [choices](const std::string& value) -> std::string {
        for (const std::string& choice : choices) {
          if (value == choice) return "";
        }
        std::string listed;
        for (size_t i = 0; i < choices.size(); ++i) {
          listed += i == 0 ? "" : i + 1 == choices.size() ? " or " : ", ";
          listed += choices[i];
        }
        return "must be " + listed + ", not " + Quoted(value);
      },
      "");
}

}  // namespace kelvo
