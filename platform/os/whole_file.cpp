/*
 * Copies a file byte for byte through a string stream; an empty file gives "", not nullopt.
 */
#include "platform/os/whole_file.h"

#include <fstream>
#include <sstream>

namespace kelvo {

std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  if (file.bad()) return std::nullopt;
  return text.str();
}

}  // namespace kelvo
