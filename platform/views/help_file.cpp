/*
 * Turns a text of numbered help topics into lists of CP437 lines that can be looked up by number.
 * Parse goes through the text once; a topic mark selects the list that the lines after it are
 * added to. Topic returns a pointer into the HelpFile's own data, or null for an unknown number.
 */
#include <charconv>

#include "platform/os/code_page.h"
#include "platform/os/whole_file.h"
#include "platform/views/help.h"

namespace kelvo {
namespace {

constexpr std::string_view kTopicMark = ".topic ";

// The digits must follow the mark directly; what comes after them is ignored, so ".topic 12 Files"
// gives 12. A number above 65535 makes the line ordinary text.
std::optional<uint16_t> TopicNumber(std::string_view line) {
  if (!line.starts_with(kTopicMark)) return std::nullopt;
  line.remove_prefix(kTopicMark.size());
  unsigned number = 0;
  const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), number);
  if (error != std::errc() || number > 0xFFFF) return std::nullopt;
  return static_cast<uint16_t>(number);
}

}  // namespace

std::optional<HelpFile> HelpFile::Open(const std::string& path) {
  const std::optional<std::string> text = ReadWholeFile(path);
  if (!text) return std::nullopt;
  return Parse(*text);
}

HelpFile HelpFile::Parse(std::string_view utf8) {
  HelpFile help;
  std::vector<std::string>* topic = nullptr;
  while (!utf8.empty()) {
    const size_t end = utf8.find('\n');
    std::string_view line = utf8.substr(0, end);
    utf8.remove_prefix(end == std::string_view::npos ? utf8.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (const std::optional<uint16_t> number = TopicNumber(line)) {
      topic = &help.topics_[*number];
      // When a number occurs twice, the later section replaces the earlier one.
      topic->clear();
    } else if (topic != nullptr && !line.starts_with('#')) {
      // Lines before the first topic mark and lines starting with '#' never get here.
      topic->push_back(Utf8ToCp437Lossy(line));
    }
  }
  // Blank lines at a topic's end are only spacing in the file.
  for (auto& [number, lines] : help.topics_) {
    while (!lines.empty() && lines.back().find_first_not_of(' ') == std::string::npos) lines.pop_back();
  }
  return help;
}

const std::vector<std::string>* HelpFile::Topic(uint16_t context) const {
  const auto found = topics_.find(context);
  return found == topics_.end() ? nullptr : &found->second;
}

}  // namespace kelvo
