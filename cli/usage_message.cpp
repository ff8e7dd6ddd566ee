#include "cli/usage_message.h"

#include <cctype>

#include "platform/system_failure.h"

namespace kelvo {
namespace {

// CLI11 begins most of its messages with the option's name and ": ".
std::string OptionNamed(const std::string& message) {
  const size_t colon = message.find(": ");
  return colon == std::string::npos ? "" : message.substr(0, colon);
}

std::string InOurVoice(std::string message) {
  if (message.ends_with('.')) message.pop_back();
  // Lower case unless the word is a name in capitals, such as "FILE".
  if (message.size() > 1 && std::islower(static_cast<unsigned char>(message[1]))) {
    message[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(message[0])));
  }
  return message;
}

}  // namespace

std::string UsageMessage(const CLI::ParseError& error) {
  const std::string message = error.what();
  const std::string option = OptionNamed(message);
  if (dynamic_cast<const CLI::ValidationError*>(&error) != nullptr && !option.empty()) {
    // Our own checks say "must ...": "--jobs must be at least 1".
    return option + " " + message.substr(option.size() + 2);
  }
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr && !option.empty() &&
      message.ends_with(" missing")) {
    return option + " needs a value";
  }
  if (dynamic_cast<const CLI::ExcludesError*>(&error) != nullptr) {
    const size_t excludes = message.find(" excludes ");
    if (excludes != std::string::npos) {
      return message.substr(0, excludes) + " and " + message.substr(excludes + 10) +
             " cannot be used together";
    }
  }
  if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) {
    const size_t colon = message.rfind(": ");
    if (colon != std::string::npos) return "unknown option " + Quoted(message.substr(colon + 2));
  }
  // "Could not convert: --force = yes": a flag given a value it cannot take.
  if (dynamic_cast<const CLI::ConversionError*>(&error) != nullptr) {
    const size_t equals = message.rfind(" = ");
    const size_t colon = message.find(": ");
    if (equals != std::string::npos && colon != std::string::npos && colon < equals) {
      return message.substr(colon + 2, equals - colon - 2) + " cannot take the value " +
             Quoted(message.substr(equals + 3));
    }
  }
  return InOurVoice(message);
}

}  // namespace kelvo
