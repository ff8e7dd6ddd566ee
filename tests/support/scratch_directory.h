#pragma once
// A fresh directory under $TMPDIR (or /tmp) for one test, removed with everything in it, and the test's
// files in it by name.

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelvo::testing {

class ScratchDirectory {
 public:
  explicit ScratchDirectory(const std::string& prefix) {
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/" +
                          prefix + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed: " + pattern);
    directory_ = pattern;
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::string& directory() const { return directory_; }
  std::string Path(const std::string& name) const { return directory_ + "/" + name; }
  void Write(const std::string& name, const std::string& content) const {
    std::ofstream(Path(name), std::ios::binary) << content;
  }
  void Write(const std::string& name, std::span<const uint8_t> bytes) const {
    std::ofstream(Path(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::vector<uint8_t> ReadBytes(const std::string& name) const {
    const std::string bytes = Read(name);
    return {bytes.begin(), bytes.end()};
  }
  // Any entry of that name, a dangling symbolic link too; one that cannot be looked at is none.
  bool Exists(const std::string& name) const {
    std::error_code unreadable;
    return std::filesystem::exists(std::filesystem::symlink_status(Path(name), unreadable));
  }
  // The names in the directory, sorted: what a failed run must not leave behind shows here.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory_)) {
      names.push_back(entry.path().filename());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  // The regular files at the top of the directory, with their bytes.
  std::map<std::string, std::string> Contents() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(directory_)) {
      if (entry.is_regular_file()) files[entry.path().filename()] = Read(entry.path().filename());
    }
    return files;
  }

 private:
  std::string directory_;
};

// A scratch directory that is the working directory for one test; the one before comes back
// before the directory goes.
class ScratchWorkingDirectory : public ScratchDirectory {
 public:
  explicit ScratchWorkingDirectory(const std::string& prefix)
      : ScratchDirectory(prefix), previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(directory());
  }
  ~ScratchWorkingDirectory() { std::filesystem::current_path(previous_); }

 private:
  std::filesystem::path previous_;
};

}  // namespace kelvo::testing
