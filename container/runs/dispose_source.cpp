#include "container/runs/dispose_source.h"

#include <errno.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

#include "platform/os/code_page.h"
#include "platform/os/ending_signals.h"
#include "platform/os/file_in_place.h"
#include "platform/os/paths.h"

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

// Whether the passes are to stop: ESC, or an ending signal, after which the file is removed.
bool Stopped(const WipeState& state) { return state.aborted || EndingSignalNoted(); }

// Keeps the first error of several passes.
void Record(int& first, int error) {
  if (first == 0) first = error;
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
  if (Stopped(state)) return;
  struct stat info;
  const FileInPlace file = OpenSource(source, info);
  if (!file) {
    Record(state.write_error, errno);
    return;
  }
  const uint64_t length = static_cast<uint64_t>(info.st_size);
  const uint64_t wipe_length = WipeLength(length);
  uint64_t offset = 0;
  int error = 0;
  // The next `piece` of the wipe length, as far as it lies within the file's own bytes.
  const auto overwrite = [&](uint64_t piece) {
    const uint64_t end = std::min(offset + piece, length);
    if (offset < end) error = file.WriteAt(buffer.data(), end - offset, offset);
    offset += piece;
  };
  for (uint64_t i = 1; error == 0 && i <= wipe_length / kBlockBufferSize && !Stopped(state); ++i) {
    overwrite(kBlockBufferSize);
    const long double cells = i * scale * kBlockBufferSize / length * kWipeBarCells;
    progress.ProgressTo(static_cast<int>(std::min<long double>(cells, kWipeBarCells)));
    state.aborted = progress.StopRequested();
  }
  const bool whole = error == 0 && !Stopped(state);
  if (whole) overwrite(wipe_length % kBlockBufferSize);
  const int flushed = file.FlushData();
  if (error == 0) error = flushed;
  Record(state.write_error, error);
  if (!whole || error != 0) return;
  if (length < wipe_length) {
    int padded = file.WriteAt(buffer.data(), wipe_length - length, length);
    if (padded == 0) padded = file.FlushData();
    Record(state.padding_error, padded);
  }
  progress.ProgressTo(static_cast<int>(scale * kWipeBarCells));
}

Erasure TruncateRenameErase(const SourceFile& source) {
  const HeldDirectory& directory = DirectoryOf(source);
  const std::string directory_part = DirectoryPart(source.path);
  std::string name = EntryName(source.path);
  struct stat info;
  FileInPlace file = OpenSource(source, info);
  if (!file) return {.error = errno, .left_as = errno == ENOENT ? "" : source.path};
  Erasure erasure;
  // The other names keep the data: only this one goes.
  if (info.st_nlink == 1 && file.Truncate() == 0) {
    file.FlushData();
    erasure.emptied = true;
  }
  file.Close();  // before the name goes: a network file system would keep the open file hidden
  for (const std::string& candidate : OneCharacterNames()) {
    const int error = directory.RenameNoReplace(name, candidate);
    if (error == 0) {
      name = candidate;
      erasure.renamed = true;
    }
    if (error != EEXIST) break;
  }
  if (!directory.Stat(name, info) || MatchFile(source.identity, info) == FileMatch::kOther) {
    erasure.error = ENOENT;  // moved on by someone else
    return erasure;
  }
  if (const int error = directory.Unlink(name); error != 0 && error != ENOENT) {
    erasure.error = error;
    erasure.left_as = JoinDirectoryPart(directory_part, name);
    return erasure;
  }
  // Else a crash could bring the name back, the file with it.
  erasure.flush_error = directory.Flush();
  return erasure;
}

SourceFile SourceFileOf(const InputFile& file) {
  return SourceFile{file.path(), file.identity(), file.directory()};
}

DisposalEnd DisposeSource(const SourceFile& source, WipeMode mode, BlockSpan write_buffer,
                          WorkProgress& progress) {
  if (mode == WipeMode::kKeep) return {};
  // A file half disposed of would stay under its name, as a husk a rerun takes for the source.
  const EndingDeferred deferred;
  DisposalEnd end;
  end.refused = Refusal(source, mode);
  if (end.refused != DisposalRefusal::kNone) return end;
  if (mode == WipeMode::kDeleteOnly) {
    end.erasure = TruncateRenameErase(source);
  } else {
    WipeState state;
    progress.ShowProgress(ProgressDialogKind::kDelete, kWipeBarCells);
    if (mode == WipeMode::kZeroFill) {
      WipePass(source, 0x00, write_buffer, progress, state);
    } else {
      state.bar_scale = 1.0L / 7;
      for (uint8_t fill : kSecurityWipeFills) WipePass(source, fill, write_buffer, progress, state);
    }
    end.cut = state.aborted;
    end.write_error = state.write_error;
    end.padding_error = state.padding_error;
    const bool partly = state.write_error != 0 || state.aborted;
    end.left = partly ? LeftContent::kPartlyOverwritten : LeftContent::kOverwritten;
    // A cut wipe leaves the file for the user to see to: deleting it would pass for a wipe.
    if (!state.aborted) end.erasure = TruncateRenameErase(source);
    progress.HideProgress();
  }
  if (end.erasure.emptied) end.left = LeftContent::kEmptied;
  return end;
}

}  // namespace kelvo
