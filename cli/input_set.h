#pragma once
// Every file one call reads (its inputs, its password file), known before its first output is
// written, so that no output of the call replaces one of them, whatever --force says: a run
// would overwrite what another run has yet to read, or has read and is about to dispose of.
// A million inputs take some 40 bytes each.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "cli/exit_codes.h"
#include "cli/index_table.h"
#include "cli/input_paths.h"
#include "platform/os/file_identity.h"
#include "platform/os/paths.h"

namespace kelvo {

class InputSet {
 public:
  // `inputs` as the call names them (standard input is no file); `password_file` and the
  // container that checks the password, `reference`, "" for none.
  // The inputs are looked at on up to `jobs` threads. `inputs` must outlive the set.
  InputSet(const InputPaths& inputs, const std::string& password_file, unsigned jobs,
           const std::string& reference = "");

  // Refuses `output` (code 1) when it is one of the files read, by device and inode or however
  // its name is spelt (a link or a bind mount to the same directory included). `file` is
  // FileKeyAt `output`, `name` EntryIdOf it. Any thread.
  CommandResult CheckOutput(const std::string& output, const std::optional<FileKey>& file,
                            const EntryId& name) const;

  // The input's size when the call began (0 for none or no regular file), for the progress bar.
  uint64_t SizeAtStart(size_t input) const { return sizes_[input]; }
  // The file `input` led to when the call began, when another input led to it too.
  std::optional<FileKey> SharedFile(size_t input) const;
  // The inputs that led to a file an earlier input led to, in order.
  const std::vector<size_t>& LaterNamesOfAFile() const { return later_names_; }

 private:
  struct OtherFile {
    std::string path;
    const char* role;  // names the file in a refusal: "the password file"
    std::optional<FileKey> file;
    EntryId name;
  };

  // `role` names the file in a refusal: "the password file".
  void AddOther(const std::string& path, const char* role);
  void Look(size_t input);
  void Index(size_t input);
  std::optional<size_t> FindFile(const FileKey& file) const;
  std::optional<size_t> FindName(const EntryId& name) const;
  CommandResult Refuse(const std::string& output, const std::string& read, const char* role) const;

  const InputPaths& inputs_;
  std::vector<FileKey> files_;  // by input; inode 0 where none was found
  std::vector<uint64_t> sizes_;
  std::vector<std::optional<FileKey>> directories_;  // by directory part, where found
  IndexTable by_file_;
  IndexTable by_name_;                               // inputs in a directory found
  std::unordered_map<std::string, size_t> by_path_;  // the others, by EntryId's path
  std::vector<size_t> shared_;                       // sorted
  std::vector<size_t> later_names_;
  std::vector<OtherFile> others_;  // the password file, the --keyref container
};

}  // namespace kelvo
