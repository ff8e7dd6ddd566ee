// kelvo's argument parser on argument words split at NUL bytes. Only the parse runs, so no
// file is read or written whatever the words say.

#include <cstdlib>
#include <sstream>
#include <vector>

#include "cli/kelvo_cli.h"
#include "fuzz/argument_words.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> words = kelvo::SplitAtNul(data, size);
  std::vector<const char*> argv = {"kelvo"};
  for (const std::string& word : words) argv.push_back(word.c_str());
  argv.push_back(nullptr);
  std::ostringstream out, err;
  const std::optional<int> end =
      kelvo::ParseKelvo(static_cast<int>(argv.size() - 1), argv.data(), out, err);
  // A usage error always says why.
  if (end && *end != 0 && err.str().empty()) std::abort();
  return 0;
}
