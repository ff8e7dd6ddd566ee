#pragma once
// Every file one call reads (its inputs, its password file), known before its first output is
// written, so that no output of the call replaces one of them, whatever --force says: a run
// would overwrite what another run has yet to read, or has read and is about to dispose of.

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "cli/exit_codes.h"
#include "platform/os/file_identity.h"

namespace kelvo {

class InputSet {
 public:
  // `inputs` as the call names them (standard input is no file); `password_file` and the
  // container that checks the password, `reference`, "" for none.
  InputSet(const std::vector<std::string>& inputs, const std::string& password_file,
           const std::string& reference = "");

  // Refuses `output` (code 1) when it is one of the files read, by device and inode or however
  // its name is spelt (a link or a bind mount to the same directory included).
  CommandResult CheckOutput(const std::string& output) const;

 private:
  struct Read {
    std::string path;
    const char* role;
  };
  struct FileKeyHash {
    size_t operator()(const FileKey& key) const;
  };

  // `role` names the file in a refusal: "an input", "the password file".
  void Add(const std::string& path, const char* role);

  std::vector<Read> read_;
  std::unordered_map<FileKey, size_t, FileKeyHash> by_file_;  // index into read_
  std::unordered_map<std::string, size_t> by_name_;           // EntryKey, index into read_
};

}  // namespace kelvo
