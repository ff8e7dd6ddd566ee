#include "cli/source_disposal.h"

#include <errno.h>

#include <algorithm>
#include <vector>

#include "container/block_buffer.h"
#include "container/runs/work_progress.h"
#include "platform/os/code_page.h"
#include "platform/os/file_identity.h"
#include "platform/os/file_in_place.h"
#include "platform/os/paths.h"
#include "platform/os/system_failure.h"

namespace kelvo {
namespace {

struct Choice {
  WipeMode mode;
  const char* option;
  const char* verb;        // "cannot VERB 'IN'"
  const char* participle;  // "IN PARTICIPLE" after a run
  const char* help;
};

constexpr Choice kChoices[] = {
    {WipeMode::kKeep, "--keep", "", "", "keep each input (the default)"},
    {WipeMode::kDeleteOnly, "--delete", "delete", "deleted",
     "delete each input once its output is safely on disk"},
    {WipeMode::kZeroFill, "--zero", "zero-fill", "zero-filled and deleted",
     "as --delete, overwriting the input with zeros first"},
    {WipeMode::kSecurityWipe, "--wipe", "wipe", "wiped and deleted",
     "as --delete, overwriting the input in seven passes first (0x00 and 0xFF three times, "
     "then 0xF6)"},
};

const Choice& ChoiceOf(WipeMode mode) {
  return *std::find_if(std::begin(kChoices), std::end(kChoices),
                       [mode](const Choice& choice) { return choice.mode == mode; });
}

// The deletion bar of the full-screen edition, turned into bytes on kelvo's progress bar.
// ESC never comes: a disposal once begun runs to its end.
class WipeProgress final : public WorkProgress {
 public:
  // `progress` must outlive this object; `work` is what the passes write in all.
  WipeProgress(std::atomic<uint64_t>& progress, uint64_t work) : progress_(progress), work_(work) {}

  void ShowProgress(ProgressDialogKind, int64_t cells) override {
    cells_ = std::max<int64_t>(cells, 1);
  }
  // Each pass draws the bar from its start again up to that pass's share of the whole, so the
  // furthest cell yet drawn never runs ahead of the work done.
  void ProgressTo(int64_t cells) override {
    CreditUpTo(work_ * static_cast<uint64_t>(std::clamp<int64_t>(cells, 0, cells_)) /
               static_cast<uint64_t>(cells_));
  }
  bool StopRequested() override { return false; }
  // The last pass leaves the bar a cell short of full; the work is done all the same.
  void HideProgress() override { CreditUpTo(work_); }

 private:
  void CreditUpTo(uint64_t bytes) {
    if (bytes <= credited_) return;
    progress_ += bytes - credited_;
    credited_ = bytes;
  }

  std::atomic<uint64_t>& progress_;
  const uint64_t work_;
  int64_t cells_ = kWipeBarCells;  // the bar's width
  uint64_t credited_ = 0;
};

// Why DisposeSource left the file alone, for "cannot wipe 'x': ...".
std::string RefusalReason(DisposalRefusal refused) {
  switch (refused) {
    case DisposalRefusal::kReplaced:
      return "another file has taken its name";
    case DisposalRefusal::kChanged:
      return "it changed while it was read; it is kept";
    case DisposalRefusal::kLinked:
      return "it has other hard links, which would show the overwritten data; it is kept";
    case DisposalRefusal::kNone:
      break;
  }
  return "";
}

// The system's reasons for a removal that failed after the passes did or did not.
std::string RemovalReasons(const DisposalEnd& end) {
  const int removal = end.erasure.error;
  if (end.write_error == 0 || end.write_error == removal) return SystemReason(removal);
  return SystemReason(end.write_error) + ", and removing it: " + SystemReason(removal);
}

std::string LeftWords(LeftContent left) {
  switch (left) {
    case LeftContent::kUnchanged:
      return "unchanged";
    case LeftContent::kEmptied:
      return "emptied";
    case LeftContent::kOverwritten:
      return "overwritten";
    case LeftContent::kPartlyOverwritten:
      break;
  }
  return "partly overwritten";
}

// What a disposal that did not complete leaves, after "cannot wipe 'x'": the system's reason
// and what of the file is left where; none when it completed.
std::optional<std::string> Shortfall(const DisposalEnd& end) {
  if (end.refused != DisposalRefusal::kNone) return ": " + RefusalReason(end.refused);
  const Erasure& erasure = end.erasure;
  if (erasure.error != 0) {
    if (erasure.left_as.empty()) return ": " + RefusalReason(DisposalRefusal::kReplaced);
    // The one-character name is byte 255 of code page 437, a no-break space: shown escaped.
    return ": " + RemovalReasons(end) + "; it is left " + LeftWords(end.left) +
           (erasure.renamed ? " as " + EscapedName(erasure.left_as) : " under its own name");
  }
  // Deleted, but its blocks may still hold the text: saying "wiped" would be untrue.
  if (end.write_error != 0) {
    return ": " + SystemReason(end.write_error) + "; it is deleted, but only partly overwritten";
  }
  if (end.padding_error != 0) {
    return ": padding it to the wipe length failed: " + SystemReason(end.padding_error) +
           "; its own bytes are overwritten, and it is deleted";
  }
  if (erasure.flush_error != 0) {
    return ": it is deleted, but its directory could not be flushed, so it may come back after a "
           "crash: " +
           SystemReason(erasure.flush_error);
  }
  return std::nullopt;
}

// Disposes of `source`, the file as the run read it; none when its name is gone, else what went
// wrong. `links`: the links the file had.
std::optional<std::string> Dispose(const PlannedDisposal& plan, const SourceFile& source,
                                   std::atomic<uint64_t>& progress, uint64_t& links) {
  const std::string cannot =
      std::string("cannot ") + ChoiceOf(plan.mode).verb + " " + Quoted(source.path);
  {
    const HeldDirectory& directory = *source.directory;
    // A first look, opened for writing as the passes open the file: it refuses at once, and
    // untouched, a file they could not reach.
    const FileInPlace file = FileInPlace::Open(directory, EntryName(source.path));
    if (!file) return SystemFailure(cannot, errno).message + "; it is kept";
    struct stat before;
    if (!file.Stat(before) || MatchFile(source.identity, before) == FileMatch::kOther) {
      return cannot + ": " + RefusalReason(DisposalRefusal::kReplaced);
    }
    links = before.st_nlink;
    // The passes and the truncation would otherwise empty a file that then cannot be removed.
    if (const int denied = directory.WriteAccess(); denied != 0) {
      return SystemFailure(cannot + ": its directory", denied).message + "; it is kept";
    }
  }  // closed before the removal: a network file system would keep an open file hidden
  WipeProgress wipe_progress(progress, plan.work);
  const BlockBuffer buffer(new uint8_t[kBlockBufferSize]);
  const DisposalEnd end = DisposeSource(source, plan.mode, SpanOf(buffer), wipe_progress);
  if (const std::optional<std::string> shortfall = Shortfall(end)) return cannot + *shortfall;
  return std::nullopt;
}

}  // namespace

void AddDisposalOptions(CLI::App& command, WipeMode& mode) {
  std::vector<CLI::Option*> added;
  for (const Choice& choice : kChoices) {
    CLI::Option* option = command.add_flag_callback(
        choice.option, [&mode, chosen = choice.mode] { mode = chosen; }, choice.help);
    for (CLI::Option* other : added) option->excludes(other);
    added.push_back(option);
  }
}

std::string DisposalOption(WipeMode mode) { return ChoiceOf(mode).option; }

std::string PlannedDisposal::Said() const {
  if (mode == WipeMode::kKeep) return "";
  return "; " + source.path + " " + ChoiceOf(mode).participle;
}

CommandResult PlannedDisposal::Apply(CommandResult done, const std::string& output,
                                     const SourceFile& read,
                                     std::atomic<uint64_t>& progress) const {
  if (mode == WipeMode::kKeep) return done;
  uint64_t links = 0;
  const std::optional<std::string> problem = Dispose(*this, read, progress, links);
  if (!problem) {
    if (links > 1) {
      done.notes.push_back(Quoted(read.path) +
                           " has other hard links: only this name is deleted, the data stays");
    }
    return done;
  }
  done.code = ExitCode::kFileError;
  done.message = "warning: " + *problem + "; " + Quoted(output) + " is written";
  return done;
}

std::vector<size_t> DisposalPlanner::PlannedFirst() const {
  if (mode_ == WipeMode::kKeep) return {};
  return read_.LaterNamesOfAFile();
}

CommandOutcome<PlannedDisposal> DisposalPlanner::Plan(const std::string& input,
                                                      const std::optional<SourceFile>& file,
                                                      uint64_t size, bool to_file) const {
  if (mode_ == WipeMode::kKeep) return PlannedDisposal{};
  const std::string option = DisposalOption(mode_);
  const std::string leave_out = "leave out " + option;
  if (!file) {
    return CommandResult::Fail(ExitCode::kUsage, option + " cannot dispose of standard input",
                               leave_out);
  }
  if (!to_file) {
    return CommandResult::Fail(
        ExitCode::kUsage, option + " needs an output file: standard output is not safely on disk",
        "give an output file with -o OUT, or " + leave_out);
  }
  if (IsSymbolicLink(input)) {
    return CommandResult::Fail(
        ExitCode::kUsage,
        Quoted(input) + " is a symbolic link: " + option + " is for regular files",
        "name the file it leads to, or " + leave_out);
  }
  return PlannedDisposal{mode_, *file, WipeWork(mode_, size)};
}

CommandResult DisposalPlanner::Settle(size_t input, const std::string& path) {
  if (mode_ == WipeMode::kKeep) return CommandResult::Ok();
  const std::optional<FileKey> shared = read_.SharedFile(input);
  if (!shared) return CommandResult::Ok();
  const auto [earlier, inserted] = planned_.try_emplace(*shared, path);
  if (inserted) return CommandResult::Ok();
  return CommandResult::Fail(ExitCode::kUsage,
                             Quoted(path) + " is the same file as " + Quoted(earlier->second),
                             "name each file once with " + DisposalOption(mode_));
}

}  // namespace kelvo
