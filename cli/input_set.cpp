/*
 * Knows the files a call reads, so that an output can be refused before it replaces one of them.
 * The constructor looks up file and directory identities in parallel, then indexes the inputs one
 * by one, in order, so that the earliest input stands for a file or a name. CheckOutput then
 * compares an output with the inputs and with the password and keyref files, by file identity and
 * by directory entry.
 */
#include "cli/input_set.h"

#include <algorithm>

#include "cli/job_runner.h"
#include "container/runs/output_target.h"
#include "platform/os/system_failure.h"

namespace kelvo {

InputSet::InputSet(const InputPaths& inputs, const std::string& password_file, unsigned jobs,
                   const std::string& reference)
    : inputs_(inputs),
      files_(inputs.size()),
      sizes_(inputs.size()),
      directories_(inputs.DirectoryCount()),
      by_file_(inputs.size()),
      by_name_(inputs.size()) {
  // Each job writes only its own elements of files_ and sizes_, so no lock is needed. The tables
  // filled by Index are shared, which is why that loop runs on one thread.
  ForEachInParallel(inputs.size(), jobs, [this](size_t input) { Look(input); });
  ForEachInParallel(directories_.size(), jobs, [this](size_t directory) {
    const std::string& part = inputs_.DirectoryPart(directory);
    directories_[directory] = FileKeyAt(part.empty() ? "." : part);
  });
  for (size_t input = 0; input < inputs.size(); ++input) Index(input);
  // Inputs 0, 2 and 5 naming one file are gathered as 0, 2, 0, 5 and end as 0, 2, 5. SharedFile's
  // binary search needs this order.
  std::sort(shared_.begin(), shared_.end());
  shared_.erase(std::unique(shared_.begin(), shared_.end()), shared_.end());
  AddOther(password_file, "the password file");
  AddOther(reference, "the --keyref container");
}

void InputSet::AddOther(const std::string& path, const char* role) {
  if (path.empty() || path == kStandardStream) return;
  others_.push_back({path, role, FileKeyAt(path), EntryIdOf(path)});
}

// An input that cannot be looked up keeps its initial key, and Index then leaves it out of
// by_file_ but still records its name.
void InputSet::Look(size_t input) {
  const std::string path = inputs_[input];
  if (path == kStandardStream) return;
  if (const std::optional<FileKeyAndSize> found = FileKeyAndSizeAt(path)) {
    files_[input] = found->key;
    sizes_[input] = found->size;
  }
}

void InputSet::Index(size_t input) {
  if (inputs_.Is(input, kStandardStream)) return;
  const size_t directory = inputs_.DirectoryOf(input);
  const std::string_view name = inputs_.Name(input);
  if (files_[input].inode != 0) {  // inode 0 is no file's
    if (const std::optional<size_t> earlier = FindFile(files_[input])) {
      shared_.insert(shared_.end(), {*earlier, input});
      later_names_.push_back(input);
    } else {
      by_file_.Add(HashOf(files_[input]), static_cast<uint32_t>(input));
    }
  }
  // Names are keyed by the directory's identity, not its spelling, so "a.txt" and "./a.txt" count
  // as the same entry.
  if (const std::optional<FileKey>& found = directories_[directory]) {
    if (!FindName({found, std::string(name)})) {
      by_name_.Add(HashOf(found, name), static_cast<uint32_t>(input));
    }
  } else if (EntryId lost = EntryIdOf(inputs_[input]); !lost.directory) {
    // Without an identity for the directory only the path text can be compared; try_emplace keeps
    // the first input with that text.
    by_path_.try_emplace(std::move(lost.name), input);
  }
}

std::optional<size_t> InputSet::FindFile(const FileKey& file) const {
  return by_file_.Find(HashOf(file), [&](uint32_t input) { return files_[input] == file; });
}

std::optional<size_t> InputSet::FindName(const EntryId& name) const {
  if (!name.directory) {
    const auto found = by_path_.find(name.name);
    return found == by_path_.end() ? std::nullopt : std::optional<size_t>(found->second);
  }
  return by_name_.Find(HashOf(name.directory, name.name), [&](uint32_t input) {
    return directories_[inputs_.DirectoryOf(input)] == name.directory &&
           inputs_.Name(input) == name.name;
  });
}

// Gives the file's key for every input of a shared group, the first one included, and nullopt for
// an input that is alone with its file.
std::optional<FileKey> InputSet::SharedFile(size_t input) const {
  if (!std::binary_search(shared_.begin(), shared_.end(), input)) return std::nullopt;
  return files_[input];
}

// Identity catches an output that reaches a read file through another name, such as a hard link.
// The name check also covers inputs whose file could not be looked up, and outputs that have no
// file yet.
CommandResult InputSet::CheckOutput(const std::string& output, const std::optional<FileKey>& file,
                                    const EntryId& name) const {
  // The file first, then the name; the inputs before the other files.
  if (file) {
    if (const std::optional<size_t> input = FindFile(*file)) {
      return Refuse(output, inputs_[*input], "an input");
    }
    for (const OtherFile& other : others_) {
      // `file` holds a value here, so another file whose lookup gave nullopt cannot match.
      if (other.file == file) return Refuse(output, other.path, other.role);
    }
  }
  if (const std::optional<size_t> input = FindName(name)) {
    return Refuse(output, inputs_[*input], "an input");
  }
  for (const OtherFile& other : others_) {
    if (other.name == name) return Refuse(output, other.path, other.role);
  }
  return CommandResult::Ok();
}

CommandResult InputSet::Refuse(const std::string& output, const std::string& read,
                               const char* role) const {
  // The input's spelling is added only when it differs, as when the output "b.txt" was read as
  // "./b.txt".
  const std::string spelt = read == output ? "" : " (as " + Quoted(read) + ")";
  return CommandResult::Fail(ExitCode::kUsage,
                             Quoted(output) + " is " + role + " of this call" + spelt +
                                 "; an output never replaces what the call reads",
                             "name another output with -o OUT, for this input alone");
}

}  // namespace kelvo
