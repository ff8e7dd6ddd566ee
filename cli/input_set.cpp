#include "cli/input_set.h"

#include <functional>

#include "container/runs/output_target.h"
#include "platform/os/paths.h"
#include "platform/os/system_failure.h"

namespace kelvo {

size_t InputSet::FileKeyHash::operator()(const FileKey& key) const {
  // Inodes of one device differ in their low bits; the multiplier spreads the device over all.
  return std::hash<uint64_t>()(static_cast<uint64_t>(key.inode) ^
                               static_cast<uint64_t>(key.device) * 0x9e3779b97f4a7c15);
}

InputSet::InputSet(const std::vector<std::string>& inputs, const std::string& password_file,
                   const std::string& reference) {
  read_.reserve(inputs.size() + 2);
  for (const std::string& path : inputs) Add(path, "an input");
  Add(password_file, "the password file");
  Add(reference, "the --keyref container");
}

void InputSet::Add(const std::string& path, const char* role) {
  if (path.empty() || path == kStandardStream) return;
  const size_t index = read_.size();
  read_.push_back({path, role});
  if (const std::optional<FileKey> file = FileKeyAt(path)) by_file_.try_emplace(*file, index);
  by_name_.try_emplace(EntryKey(path), index);
}

CommandResult InputSet::CheckOutput(const std::string& output) const {
  std::optional<size_t> found;
  if (const std::optional<FileKey> file = FileKeyAt(output)) {
    if (const auto at = by_file_.find(*file); at != by_file_.end()) found = at->second;
  }
  if (!found) {
    if (const auto at = by_name_.find(EntryKey(output)); at != by_name_.end()) found = at->second;
  }
  if (!found) return CommandResult::Ok();
  const Read& read = read_[*found];
  const std::string spelt = read.path == output ? "" : " (as " + Quoted(read.path) + ")";
  return CommandResult::Fail(ExitCode::kUsage,
                             Quoted(output) + " is " + read.role + " of this call" + spelt +
                                 "; an output never replaces what the call reads",
                             "name another output with -o OUT, for this input alone");
}

}  // namespace kelvo
