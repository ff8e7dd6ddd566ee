#include "platform/os/name_patterns.h"

#include <fnmatch.h>
#include <glob.h>

namespace kelvo {

bool AnyEntryMatches(const std::string& pattern, Backslash backslash) {
  if (pattern.empty()) return false;
  const int flags = GLOB_NOSORT | (backslash == Backslash::kIsOrdinary ? GLOB_NOESCAPE : 0);
  glob_t found{};
  const bool any = glob(pattern.c_str(), flags, nullptr, &found) == 0 && found.gl_pathc > 0;
  globfree(&found);
  return any;
}

bool NameMatches(std::string_view pattern, std::string_view name) {
  return fnmatch(std::string(pattern).c_str(), std::string(name).c_str(),
                 FNM_PERIOD | FNM_CASEFOLD) == 0;
}

}  // namespace kelvo
