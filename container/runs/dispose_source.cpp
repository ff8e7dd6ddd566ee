#include "container/runs/dispose_source.h"

#include <errno.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

#include "platform/os/code_page.h"
#include "platform/os/file_in_place.h"

namespace kelvo {
namespace {

constexpr uint64_t kWipeGranule = 16384;
constexpr std::array<uint8_t, 7> kSecurityWipeFills = {0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0xF6};

const HeldDirectory& DirectoryOf(const SourceFile& source) {
  if (!source.directory) throw std::logic_error("a source disposed of without its directory");
  return *source.directory;
}

// The file behind the name, opened for writing, if it is still the run's source; else none with
// errno (ENOENT when the name now leads elsewhere).
FileInPlace OpenSource(const SourceFile& source, struct stat& info) {
  FileInPlace file = FileInPlace::Open(DirectoryOf(source), EntryName(source.path));
  if (file && (!file.Stat(info) || MatchFile(source.identity, info) == FileMatch::kOther)) {
    file.Close();
    errno = ENOENT;
  }
  return file;
}

// Whether the file may be disposed of in `mode` at all.
DisposalRefusal Refusal(const SourceFile& source, WipeMode mode) {
  struct stat info;
  const FileMatch match = DirectoryOf(source).Stat(EntryName(source.path), info)
                              ? MatchFile(source.identity, info)
                              : FileMatch::kOther;
  if (match == FileMatch::kOther) return DisposalRefusal::kReplaced;
  if (match == FileMatch::kChanged) return DisposalRefusal::kChanged;
  if (info.st_nlink > 1 && WipeWork(mode, source.identity.size) > 0) {
    return DisposalRefusal::kLinked;
  }
  return DisposalRefusal::kNone;
}

// The names the file may move to, first the byte 255 of the DOS form.
std::vector<std::string> OneCharacterNames() {
  std::vector<std::string> names = {Cp437ToUtf8("\xFF")};
  for (char c = '0'; c <= '9'; ++c) names.emplace_back(1, c);
  for (char c = 'a'; c <= 'z'; ++c) names.emplace_back(1, c);
  return names;
}

}  // namespace

uint64_t WipeLength(uint64_t length) {
  return length == 0 ? kWipeGranule : ((length - 1) / kWipeGranule + 1) * kWipeGranule;
}

uint64_t WipeWork(WipeMode mode, uint64_t length) {
  switch (mode) {
    case WipeMode::kZeroFill:
      return WipeLength(length);
    case WipeMode::kSecurityWipe:
      return kSecurityWipeFills.size() * WipeLength(length);
    case WipeMode::kKeep:
    case WipeMode::kDeleteOnly:
      break;
  }
  return 0;
}

void WipePass(const SourceFile& source, uint8_t fill, BlockSpan buffer, WorkProgress& progress,
              WipeState& state) {
  std::fill(buffer.begin(), buffer.end(), fill);
  const long double scale = state.bar_scale;
  state.bar_scale += 1.0L / 7;
  // ESC stops the passes; it is looked for between them too, as a small file's pass has no
  // whole block to look after.
  state.aborted = state.aborted || progress.StopRequested();
  if (state.aborted) return;
  struct stat info;
  const FileInPlace file = OpenSource(source, info);
  if (!file) {
    if (state.write_error == 0) state.write_error = errno;
    return;
  }
  const uint64_t length = static_cast<uint64_t>(info.st_size);
  const uint64_t wipe_length = WipeLength(length);
  uint64_t offset = 0;
  int error = 0;
  for (uint64_t i = 1; error == 0 && i <= wipe_length / kBlockBufferSize && !state.aborted; ++i) {
    error = file.WriteAt(buffer.data(), kBlockBufferSize, offset);
    offset += kBlockBufferSize;
    const long double cells = i * scale * kBlockBufferSize / length * kWipeBarCells;
    progress.ProgressTo(static_cast<int>(std::min<long double>(cells, kWipeBarCells)));
    state.aborted = progress.StopRequested();
  }
  if (error == 0 && !state.aborted) {
    error = file.WriteAt(buffer.data(), wipe_length % kBlockBufferSize, offset);
    progress.ProgressTo(static_cast<int>(scale * kWipeBarCells));
  }
  const int flushed = file.FlushData();
  if (error == 0) error = flushed;
  if (state.write_error == 0) state.write_error = error;
}

void TruncateRenameErase(const SourceFile& source) {
  struct stat info;
  FileInPlace file = OpenSource(source, info);
  if (!file) return;
  // The other names keep the data: only this one goes.
  if (info.st_nlink == 1 && file.Truncate() == 0) file.FlushData();
  file.Close();  // before the name goes: a network file system would keep the open file hidden
  const HeldDirectory& directory = DirectoryOf(source);
  std::string name = EntryName(source.path);
  for (const std::string& candidate : OneCharacterNames()) {
    const int error = directory.RenameNoReplace(name, candidate);
    if (error == 0) name = candidate;
    if (error != EEXIST) break;
  }
  if (directory.Stat(name, info) && MatchFile(source.identity, info) != FileMatch::kOther) {
    directory.Unlink(name);
  }
}

SourceFile SourceFileOf(const InputFile& file) {
  return SourceFile{file.path(), file.identity(), file.directory()};
}

DisposalEnd DisposeSource(const SourceFile& source, WipeMode mode, BlockSpan write_buffer,
                          WorkProgress& progress) {
  if (mode == WipeMode::kKeep) return {};
  if (const DisposalRefusal refused = Refusal(source, mode); refused != DisposalRefusal::kNone) {
    return {.refused = refused};
  }
  if (mode == WipeMode::kDeleteOnly) {
    TruncateRenameErase(source);
    return {};
  }
  WipeState state;
  progress.ShowProgress(ProgressDialogKind::kDelete, kWipeBarCells);
  if (mode == WipeMode::kZeroFill) {
    WipePass(source, 0x00, write_buffer, progress, state);
  } else {
    state.bar_scale = 1.0L / 7;
    for (uint8_t fill : kSecurityWipeFills) WipePass(source, fill, write_buffer, progress, state);
  }
  // A cut wipe leaves the file for the user to see to: deleting it would pass for a wipe.
  if (!state.aborted) TruncateRenameErase(source);
  progress.HideProgress();
  return {state.aborted, state.write_error};
}

}  // namespace kelvo
