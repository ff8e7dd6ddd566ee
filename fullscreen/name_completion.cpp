/*
 * Replaces a "*" name part with that of the preceding name in the chain, leaving other names
 * untouched.
 */
#include "fullscreen/name_completion.h"

#include <string>
#include <string_view>

namespace kelvo {
namespace {

constexpr size_t kNamePartLength = 8;
constexpr size_t kExtensionLength = 4;  // with its dot

struct SplitName {
  std::string_view name_part, extension;
};

// The directory, up to and including the last "/", is dropped.
SplitName Split(std::string_view name) {
  const size_t slash = name.rfind('/');
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  // The first dot splits the name, so "a.tar.gz" gives "a" and ".tar".
  const size_t dot = name.find('.');
  std::string_view extension = dot == std::string_view::npos ? "" : name.substr(dot);
  return {name.substr(0, dot).substr(0, kNamePartLength), extension.substr(0, kExtensionLength)};
}

void CompleteFrom(const std::string& earlier, std::string& name) {
  const SplitName own = Split(name);
  if (own.name_part != "*") return;
  name = std::string(Split(earlier).name_part) + std::string(own.extension);
}

}  // namespace

void CompleteStarNames(Options& options) {
  CompleteFrom(options.OriginalName, options.EncipheredName);
  // This must come second: with "KELVOED!.TXT", "*.KLV" and "*.TXT", the last name takes its part
  // from the already completed "KELVOED!.KLV".
  CompleteFrom(options.EncipheredName, options.DecipheredName);
}

}  // namespace kelvo
