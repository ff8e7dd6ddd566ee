#pragma once
// The paths of a call's inputs, kept compact: each directory part once, then each name, so that
// a million paths take little more than their names.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kelvo {

class InputPaths {
 public:
  // The number of a directory part ("" or ending in '/', as DirectoryPart gives it); the same
  // part gets the same number each time.
  size_t AddDirectory(std::string_view part);
  // The next path: the directory part numbered `directory`, then `name`.
  void Add(size_t directory, std::string_view name);
  // The next path as given.
  void Add(std::string_view path);

  size_t size() const { return name_ends_.size(); }
  bool empty() const { return name_ends_.empty(); }
  // The path, as given or as the walk joined it.
  std::string operator[](size_t index) const;
  // The path is `path`, spelt as given (cheaper than comparing operator[]'s).
  bool Is(size_t index, std::string_view path) const;
  std::string_view Name(size_t index) const;
  size_t DirectoryOf(size_t index) const;
  const std::string& DirectoryPart(size_t directory) const { return directories_[directory]; }
  size_t DirectoryCount() const { return directories_.size(); }

 private:
  struct Stretch {
    size_t first;  // paths from here on are in `directory`
    size_t directory;
  };

  std::deque<std::string> directories_;  // never moved, so the numbers' keys stay valid
  std::unordered_map<std::string_view, size_t> numbers_;
  std::vector<Stretch> stretches_;
  std::string names_;
  std::vector<uint64_t> name_ends_;  // where each name ends in names_
};

}  // namespace kelvo
