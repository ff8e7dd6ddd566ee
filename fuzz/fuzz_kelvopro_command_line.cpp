// kelvopro's option parser and the scrubbing of -p, on argument words split at NUL bytes.

#include <clocale>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "fuzz/argument_words.h"
#include "fullscreen/command_line.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::setlocale(LC_ALL, "C.UTF-8");  // -p values are decoded in the locale, as in a terminal
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kelvo;
  std::vector<std::string> words = SplitAtNul(data, size);
  const std::vector<std::string_view> parameters(words.begin(), words.end());
  const CommandLine line = ParseCommandLine(parameters);
  if ((line.end == CommandLine::End::kStart) != (line.exit_code == 0)) std::abort();
  if (line.end == CommandLine::End::kError && line.line.empty()) std::abort();

  std::vector<char*> live;
  for (std::string& word : words) live.push_back(word.data());
  ScrubPasswordParameters(live);
  return 0;
}
