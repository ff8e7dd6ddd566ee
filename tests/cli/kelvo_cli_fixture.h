#pragma once
// kelvo run as a script runs it, in a scratch directory of its own that holds the password
// files "pw" (Kelvo), "other-pw" and "empty-pw" and the text "plain.txt".

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "tests/cli/process_runner.h"

namespace kelvo::testing {

class KelvoCli : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/kelvo-cli-XXXXXX";
    directory_ = mkdtemp(pattern);
    Write("pw", "Kelvo\n");
    Write("other-pw", "wrong\n");
    Write("empty-pw", "\n");
    Write("plain.txt", "Hello, Kelvo!\n");
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }

  std::string Path(const std::string& name) const { return directory_ + "/" + name; }
  void Write(const std::string& name, const std::string& content) const {
    std::ofstream(Path(name), std::ios::binary) << content;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  bool Exists(const std::string& name) const {
    return std::filesystem::exists(std::filesystem::symlink_status(Path(name)));
  }
  // Everything but the password options; names are relative to the test directory.
  ProcessResult Kelvo(const std::vector<std::string>& args, const ProcessOptions& options = {}) {
    ProcessOptions in_directory = options;
    in_directory.working_directory = directory_;
    return RunProgram("kelvo", args, in_directory);
  }
  // The names in the directory other than the test's own files.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory_))
      names.push_back(entry.path().filename());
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

  std::string directory_;
};

}  // namespace kelvo::testing
