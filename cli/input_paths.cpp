/*
 * Splits paths into numbered directory parts and one long string of names, and joins them again by
 * index. Adding a path appends its name and end offset, and opens a new stretch only when the
 * directory differs from the previous path's. Lookups therefore search the stretches for the
 * directory and take the name from two neighbouring offsets.
 */
#include "cli/input_paths.h"

#include <algorithm>

namespace kelvo {

size_t InputPaths::AddDirectory(std::string_view part) {
  if (const auto known = numbers_.find(part); known != numbers_.end()) return known->second;
  const size_t number = directories_.size();
  // The key must view the string stored in the deque, since `part` may not outlive the call.
  numbers_.emplace(directories_.emplace_back(part), number);
  return number;
}

void InputPaths::Add(size_t directory, std::string_view name) {
  if (stretches_.empty() || stretches_.back().directory != directory) {
    stretches_.push_back({size(), directory});
  }
  names_.append(name);
  name_ends_.push_back(names_.size());
}

void InputPaths::Add(std::string_view path) {
  const size_t slash = path.rfind('/');
  const size_t name = slash == std::string_view::npos ? 0 : slash + 1;
  Add(AddDirectory(path.substr(0, name)), path.substr(name));
}

std::string InputPaths::operator[](size_t index) const {
  return DirectoryPart(DirectoryOf(index)) + std::string(Name(index));
}

bool InputPaths::Is(size_t index, std::string_view path) const {
  const std::string& part = DirectoryPart(DirectoryOf(index));
  return path.starts_with(part) && path.substr(part.size()) == Name(index);
}

std::string_view InputPaths::Name(size_t index) const {
  const size_t begin = index == 0 ? 0 : name_ends_[index - 1];
  return std::string_view(names_).substr(begin, name_ends_[index] - begin);
}

// With stretches starting at 0 and 3, index 2 finds the one at 3 and steps back to the one at 0.
size_t InputPaths::DirectoryOf(size_t index) const {
  const auto after = std::upper_bound(
      stretches_.begin(), stretches_.end(), index,
      [](size_t wanted, const Stretch& stretch) { return wanted < stretch.first; });
  return std::prev(after)->directory;
}

}  // namespace kelvo
