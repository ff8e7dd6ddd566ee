#include "textmenu/find_first.h"

#include <glob.h>

namespace kelvo {

bool AnyEntryMatches(const std::string& pattern) {
  if (pattern.empty()) return false;
  glob_t found{};
  const int result = glob(pattern.c_str(), GLOB_NOSORT | GLOB_NOESCAPE, nullptr, &found);
  const bool any = result == 0 && found.gl_pathc > 0;
  globfree(&found);
  return any;
}

}  // namespace kelvo
