// kelvo on real files whose I/O fails or stalls part-way, made so by a preloaded shim
// (tests/support/fault_injection.cpp): the source and an existing target stay as they were, no
// temporary output is left, nothing is disposed of, and the exit code and message say why.

#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <regex>

#include "tests/cli/held_input.h"
#include "tests/cli/process_runner.h"
#include "tests/support/scratch_directory.h"

namespace kelvo {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using testing::ProcessOptions;
using testing::ProcessResult;
using testing::ReadAll;
using testing::RunProgram;
using testing::Summary;
using testing::ScratchDirectory;

constexpr char kPassword[] = "KEY=Geheim 1";
// Four blocks of kelvo's, and more than one of the editions': mid-payload is a real middle.
constexpr size_t kTextLength = 200000;
constexpr size_t kMidRun = 100000;
constexpr char kOldTarget[] = "the target as it was before the run";

// One way of calling kelvo: which command, whether the target exists (then --force), and the
// disposal asked for, which must never happen after a failure.
struct Mode {
  const char* command;
  bool existing_target;
  const char* disposal;
};
constexpr Mode kModes[] = {
    {"encipher", false, "--delete"},
    {"encipher", true, "--wipe"},
    {"decipher", false, "--wipe"},
    {"decipher", true, "--delete"},
};

std::string Describe(const Mode& mode) {
  return mode.command + " "s + mode.disposal +
         (mode.existing_target ? " --force over a target" : "");
}

class KelvoFaults : public ::testing::Test, protected ScratchDirectory {
 protected:
  KelvoFaults() : ScratchDirectory("kelvo-faults") {}
  void SetUp() override {
    marker_ = directory() + ".stalled";  // beside the directory, whose entries are checked
    call_marker_ = directory() + ".call";
    woken_marker_ = directory() + ".woken";
    text_.resize(kTextLength);
    for (size_t i = 0; i < text_.size(); ++i) text_[i] = static_cast<char>(i * 7 % 251);
    Write("letter.txt", text_);
    const ProcessResult made = Run({"encipher", "--password-env", "KEY", "letter.txt"});
    ASSERT_EQ(made.exit_code, 0) << made.err;
    container_ = Read("letter.txt.klv");
    fs::remove(Path("letter.txt"));
    fs::remove(Path("letter.txt.klv"));
  }
  void TearDown() override {
    for (const std::string& marker : {marker_, call_marker_, woken_marker_}) fs::remove(marker);
  }

  // kelvo (or `program`) in the directory, with the shims of `preload` when there are faults.
  ProcessResult Run(const std::vector<std::string>& args,
                    const std::vector<std::string>& faults = {},
                    const std::string& program = "kelvo",
                    const char* preload = KELVO_FAULT_INJECTION) const {
    ProcessOptions options;
    options.working_directory = directory();
    options.environment = {kPassword};
    if (!faults.empty()) {
      options.environment.push_back("LD_PRELOAD="s + preload);
      // A sanitized kelvo would otherwise insist on its runtime coming first.
      options.environment.push_back("ASAN_OPTIONS=verify_asan_link_order=0");
      options.environment.insert(options.environment.end(), faults.begin(), faults.end());
    }
    return RunProgram(program, args, options);
  }

  // The mode's files in place; kelvo's arguments for it.
  std::vector<std::string> Prepare(const Mode& mode) const {
    const bool enciphering = mode.command == "encipher"s;
    Write(Source(mode), enciphering ? text_ : container_);
    if (mode.existing_target) Write(Target(mode), kOldTarget);
    std::vector<std::string> args = {mode.command, "--password-env", "KEY", mode.disposal};
    if (mode.existing_target) args.push_back("--force");
    args.push_back(Source(mode));
    return args;
  }
  static std::string Source(const Mode& mode) {
    return mode.command == "encipher"s ? "letter.txt" : "letter.klv";
  }
  static std::string Target(const Mode& mode) {
    return mode.command == "encipher"s ? "letter.txt.klv" : "letter.txt";
  }
  // What a successful run of the mode writes.
  const std::string& Output(const Mode& mode) const {
    return mode.command == "encipher"s ? container_ : text_;
  }

  // The source unchanged, an existing target unchanged, and nothing else but `allowed`.
  void ExpectUntouched(const Mode& mode, const std::vector<std::string>& allowed = {}) const {
    EXPECT_TRUE(Read(Source(mode)) == (mode.command == "encipher"s ? text_ : container_))
        << "the source was changed or disposed of";
    std::vector<std::string> expected = allowed;
    expected.push_back(Source(mode));
    if (mode.existing_target) {
      expected.push_back(Target(mode));
      EXPECT_EQ(Read(Target(mode)), kOldTarget);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Entries(), expected);
  }
  void Clear() const {
    for (const std::string& name : Entries()) fs::remove(Path(name));
    fs::remove(marker_);
  }

  // kelvo run with `args`, stalled in a write mid-payload, then sent `signal_number`. timeout
  // bounds every wait: a kelvo that neither stalls nor ends is killed after 10 seconds (137),
  // and one that dies of a signal makes timeout die of the same.
  ProcessResult SignalledMidRun(const std::vector<std::string>& args, int signal_number) const {
    std::vector<std::string> bounded = {"-s", "KILL", "10", testing::ProgramPath("kelvo")};
    bounded.insert(bounded.end(), args.begin(), args.end());
    std::future<ProcessResult> ended = std::async(std::launch::async, [&] {
      return Run(bounded,
                 {"KELVO_FAULT_STALL_AFTER=" + std::to_string(kMidRun),
                  "KELVO_FAULT_STALL_MARKER=" + marker_},
                 "/usr/bin/timeout");
    });
    if (const pid_t pid = AwaitStall(ended)) {
      kill(pid, signal_number);
    } else {
      ADD_FAILURE() << "kelvo did not stall";
    }
    return ended.get();
  }
  // kelvo run with `args`, stalled in a write mid-payload while `meanwhile` runs, then let go on.
  ProcessResult StalledMidRun(const std::vector<std::string>& args,
                              const std::function<void()>& meanwhile) const {
    std::future<ProcessResult> ended = std::async(std::launch::async, [&] {
      return Run(args,
                 {"KELVO_FAULT_STALL_AFTER=" + std::to_string(kMidRun),
                  "KELVO_FAULT_STALL_MARKER=" + marker_, "KELVO_FAULT_STALL_UNTIL_UNMARKED=1"});
    });
    if (AwaitStall(ended) != 0) {
      meanwhile();
    } else {
      ADD_FAILURE() << "kelvo did not stall";
    }
    fs::remove(marker_);
    return ended.get();
  }
  // The process id the stalled kelvo wrote to the marker; 0 when it ended without stalling.
  pid_t AwaitStall(const std::future<ProcessResult>& run) const { return AwaitMarker(marker_, run); }
  static pid_t AwaitMarker(const std::string& marker, const std::future<ProcessResult>& run) {
    for (;;) {
      std::ifstream in(marker);
      pid_t pid = 0;
      if (in >> pid) return pid;
      if (run.wait_for(std::chrono::milliseconds(10)) == std::future_status::ready) return 0;
    }
  }

  // kelvo run with `args` under `faults`, which stall it after a call
  // (KELVO_FAULT_STALL_AFTER_CALL), and, when `also_writing`, another input's write mid-payload
  // too; sent `signal_number` once it waits in both, and let go on from the call once the
  // stalled write has seen the signal. timeout bounds it as in SignalledMidRun.
  ProcessResult SignalledAfterCall(const std::vector<std::string>& args,
                                   std::vector<std::string> faults, int signal_number,
                                   bool also_writing) const {
    std::vector<std::string> bounded = {"-s", "KILL", "10", testing::ProgramPath("kelvo")};
    bounded.insert(bounded.end(), args.begin(), args.end());
    faults.push_back("KELVO_FAULT_CALL_MARKER=" + call_marker_);
    if (also_writing) {
      faults.insert(faults.end(), {"KELVO_FAULT_STALL_AFTER=" + std::to_string(kMidRun),
                                   "KELVO_FAULT_STALL_MARKER=" + marker_,
                                   "KELVO_FAULT_WOKEN_MARKER=" + woken_marker_});
    }
    std::future<ProcessResult> ended = std::async(std::launch::async, [&] {
      return Run(bounded, faults, "/usr/bin/timeout", kBothShims);
    });
    const pid_t pid = AwaitMarker(call_marker_, ended);
    if (pid != 0 && (!also_writing || AwaitStall(ended) != 0)) {
      kill(pid, signal_number);
      if (also_writing) AwaitMarker(woken_marker_, ended);
    } else {
      ADD_FAILURE() << "kelvo did not stall";
    }
    fs::remove(call_marker_);
    return ended.get();
  }

  // The fault shim, then the one that refuses truncation (tests/cli/disposal_interposer.cpp),
  // so that a descriptor kept on an input shows what the passes left.
  static constexpr char kBothShims[] = KELVO_FAULT_INJECTION ":" KELVO_DISPOSAL_INTERPOSER;

  std::string marker_;
  std::string call_marker_;
  std::string woken_marker_;
  std::string text_;
  std::string container_;
};

TEST_F(KelvoFaults, ReadAndWriteErrorsLeaveEverythingAsItWas) {
  // at: the byte where the fault strikes, below zero counted from the output's end; also: one
  // more variable, as given.
  const struct {
    const char* fault;
    const char* variable;
    int64_t at;
    const char* also;
    bool on_read;
    const char* reason;
  } cases[] = {
      {"ENOSPC at the first write (a container's header)", "KELVO_FAULT_WRITE_LIMIT", 10, "", false,
       "no space left on device"},
      {"ENOSPC mid-payload", "KELVO_FAULT_WRITE_LIMIT", kMidRun, "", false,
       "no space left on device"},
      {"ENOSPC two bytes before the end (a container's checksum)", "KELVO_FAULT_WRITE_LIMIT", -2,
       "", false, "no space left on device"},
      {"EIO on a write mid-payload", "KELVO_FAULT_WRITE_LIMIT", kMidRun,
       "KELVO_FAULT_WRITE_ERRNO=EIO", false, "input/output error"},
      {"EIO from fsync before the rename", "", 0, "KELVO_FAULT_FSYNC_ERRNO=EIO", false,
       "input/output error"},
      {"EIO at the first read (a container's header)", "KELVO_FAULT_READ_LIMIT", 10, "", true,
       "input/output error"},
      {"EIO mid-read", "KELVO_FAULT_READ_LIMIT", kMidRun, "", true, "input/output error"},
  };
  for (const Mode& mode : kModes) {
    for (const auto& f : cases) {
      SCOPED_TRACE(Describe(mode) + ": " + f.fault);
      const std::vector<std::string> args = Prepare(mode);
      std::vector<std::string> variables;
      if (*f.variable != '\0') {
        const int64_t at = f.at >= 0 ? f.at : static_cast<int64_t>(Output(mode).size()) + f.at;
        variables.push_back(f.variable + "="s + std::to_string(at));
      }
      if (*f.also != '\0') variables.push_back(f.also);
      const ProcessResult result = Run(args, variables);
      EXPECT_EQ(result.exit_code, 2) << result.err;
      const std::string file = f.on_read ? Source(mode) : Target(mode);
      EXPECT_EQ(result.err, "kelvo: cannot "s + (f.on_read ? "read" : "write") + " '" + file +
                                "': " + f.reason + "\n");
      ExpectUntouched(mode);
      Clear();
    }
  }
}

TEST_F(KelvoFaults, SigkillMidRunLeavesAtMostItsTemporaryAndANextRunWorks) {
  for (const Mode& mode : kModes) {
    SCOPED_TRACE(Describe(mode));
    const std::vector<std::string> args = Prepare(mode);
    EXPECT_EQ(SignalledMidRun(args, SIGKILL).exit_code, 128 + SIGKILL);
    // Nothing can remove it now: at most the temporary, named for its target.
    std::vector<std::string> left;
    for (const std::string& name : Entries()) {
      if (name != Source(mode) && name != Target(mode)) left.push_back(name);
    }
    EXPECT_LE(left.size(), 1u);
    const std::regex temporary("\\." + std::regex_replace(Target(mode), std::regex("\\."), "\\.") +
                               "\\.kelvo-[A-Za-z0-9]{6}");
    for (const std::string& name : left) {
      EXPECT_TRUE(std::regex_match(name, temporary)) << "left behind: " << name;
    }
    ExpectUntouched(mode, left);

    const ProcessResult next = Run(args);
    EXPECT_EQ(next.exit_code, 0) << next.err;
    EXPECT_TRUE(Read(Target(mode)) == Output(mode)) << "the next run wrote a wrong output";
    left.push_back(Target(mode));
    std::sort(left.begin(), left.end());
    EXPECT_EQ(Entries(), left) << "the next run did not dispose of its source";
    Clear();
  }
}

TEST_F(KelvoFaults, EndingSignalsMidRunRemoveTheTemporaryAndEndByThatSignal) {
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGALRM, SIGUSR1}) {
    for (const Mode& mode : kModes) {
      SCOPED_TRACE(Describe(mode) + ", " + strsignal(signal_number));
      const ProcessResult result = SignalledMidRun(Prepare(mode), signal_number);
      EXPECT_EQ(result.exit_code, 128 + signal_number) << result.err;
      ExpectUntouched(mode);
      Clear();
    }
  }
}

// A reader that went away and a file-size limit are write errors like a full disk: the usual
// exit code and message, nothing left behind, the source kept.
TEST_F(KelvoFaults, BrokenPipeAndFileSizeLimitAreWriteErrors) {
  ProcessOptions unread;
  unread.working_directory = directory();
  unread.environment = {kPassword};
  unread.stdout_unread = true;
  for (const Mode& mode : {kModes[0], kModes[2]}) {
    SCOPED_TRACE(Describe(mode));
    Prepare(mode);
    const ProcessResult piped = RunProgram(
        "kelvo", {mode.command, "--password-env", "KEY", "-o", "-", Source(mode)}, unread);
    EXPECT_EQ(piped.exit_code, 2) << piped.err;
    EXPECT_EQ(piped.err, "kelvo: cannot write standard output: broken pipe\n");
    ExpectUntouched(mode);

    // ulimit -f counts KiB: a limit that the run passes mid-payload.
    std::vector<std::string> limited = {"-c", "ulimit -f 100 && exec \"$0\" \"$@\"",
                                        testing::ProgramPath("kelvo")};
    const std::vector<std::string> args = Prepare(mode);
    limited.insert(limited.end(), args.begin(), args.end());
    const ProcessResult big = Run(limited, {}, "/bin/bash");
    EXPECT_EQ(big.exit_code, 2) << big.err;
    EXPECT_EQ(big.err, "kelvo: cannot write '" + Target(mode) + "': file too large\n");
    ExpectUntouched(mode);
    Clear();
  }
}

// What failed is named: the directory that could not be flushed after the rename (the output
// is then in place, its source kept), and the spool file that holds deciphered text back.
TEST_F(KelvoFaults, MessagesNameWhatFailed) {
  const Mode deleting = kModes[0];
  const ProcessResult unflushed = Run(Prepare(deleting), {"KELVO_FAULT_DIRECTORY_FSYNC_ERRNO=EIO"});
  EXPECT_EQ(unflushed.exit_code, 2) << unflushed.err;
  EXPECT_EQ(unflushed.err,
            "kelvo: cannot flush directory '.' (the new entry 'letter.txt.klv' may not survive a "
            "crash): input/output error\n");
  EXPECT_TRUE(Read(Target(deleting)) == Output(deleting));
  ExpectUntouched(deleting, {Target(deleting)});
  Clear();

  const Mode spooled = kModes[2];
  Prepare(spooled);
  const ProcessResult full = Run({"decipher", "--password-env", "KEY", "-o", "-", Source(spooled)},
                                 {"KELVO_FAULT_WRITE_LIMIT=1000", "TMPDIR=" + directory()});
  EXPECT_EQ(full.exit_code, 2) << full.err;
  EXPECT_EQ(full.err, "kelvo: cannot write the spool file in '" + directory() +
                          "': no space left on device\n");
  EXPECT_EQ(full.out, "");
  ExpectUntouched(spooled);
}

// A read that ends before the size the input had at its open (a network or FUSE file system
// can) is a read error: nothing is written, the input is kept, an existing target stays.
TEST_F(KelvoFaults, AnInputEndingEarlyIsAReadError) {
  for (const Mode& mode : kModes) {
    SCOPED_TRACE(Describe(mode));
    const std::vector<std::string> args = Prepare(mode);
    const ProcessResult result =
        Run(args, {"KELVO_FAULT_READ_LIMIT=" + std::to_string(kMidRun), "KELVO_FAULT_READ_END=1"});
    EXPECT_EQ(result.exit_code, 2) << result.err;
    EXPECT_TRUE(std::regex_match(result.err, std::regex("kelvo: '" + Source(mode) +
                                                        "' ended after [0-9]+ of its [0-9]+ "
                                                        "bytes\n")))
        << result.err;
    ExpectUntouched(mode);
    Clear();
  }
}

// The input written to while its run reads it (appended to, or overwritten in place as a
// second run's wipe does): the output may hold some of each, so nothing is committed, an
// existing target stays whole whatever --force says, and the input is kept.
TEST_F(KelvoFaults, AnInputChangedDuringItsRunCommitsNothing) {
  const std::pair<const char*, std::function<void(const std::string&)>> changes[] = {
      {"appended to",
       [](const std::string& path) {
         std::ofstream(path, std::ios::binary | std::ios::app) << "a late line\n";
       }},
      {"overwritten in place",
       [](const std::string& path) {
         std::fstream(path, std::ios::binary | std::ios::in | std::ios::out) << "\x55\x55\x55";
       }},
  };
  for (const Mode& mode : kModes) {
    for (const auto& [change, apply] : changes) {
      SCOPED_TRACE(Describe(mode) + ", " + change);
      const std::vector<std::string> args = Prepare(mode);
      const std::string before = Read(Source(mode));
      std::string changed;
      const ProcessResult result = StalledMidRun(args, [&] {
        apply(Path(Source(mode)));
        changed = Read(Source(mode));
      });
      EXPECT_EQ(result.exit_code, 2) << result.err;
      EXPECT_EQ(result.err, "kelvo: '" + Source(mode) +
                                "' changed while it was read; nothing written\n"
                                "kelvo: hint: run it again once nothing else writes to it\n");
      EXPECT_NE(changed, before);
      EXPECT_EQ(Read(Source(mode)), changed) << "the changed input is kept";
      if (mode.existing_target) {
        EXPECT_EQ(Read(Target(mode)), kOldTarget);
      } else {
        EXPECT_FALSE(Exists(Target(mode)));
      }
      Clear();
    }
  }
}

// Another kelvo commits the same output while this run writes: the loser keeps its source,
// leaves the winner's output as it is, and says so with the code for an output that exists.
TEST_F(KelvoFaults, TheLoserOfACommitRaceSaysTheOutputExists) {
  for (const Mode& mode : {kModes[0], kModes[2]}) {
    SCOPED_TRACE(Describe(mode));
    const ProcessResult result =
        StalledMidRun(Prepare(mode), [&] { Write(Target(mode), kOldTarget); });
    EXPECT_EQ(result.exit_code, 6) << result.err;
    EXPECT_EQ(result.err, "kelvo: '" + Target(mode) + "' already exists\n");
    ExpectUntouched({mode.command, true, mode.disposal});
    Clear();
  }
}

// The output is on disk, but the passes over the source cannot write: the source was not
// wiped, and saying it was would be a lie about the one thing --wipe promises.
TEST_F(KelvoFaults, WipePassesThatCannotWriteAreNotReportedAsAWipe) {
  for (const Mode& mode : {Mode{"encipher", false, "--wipe"}, Mode{"decipher", false, "--wipe"}}) {
    SCOPED_TRACE(Describe(mode));
    std::vector<std::string> args = Prepare(mode);
    args.push_back("-v");
    const uint64_t into_first_pass = Output(mode).size() + 16384;
    const ProcessResult result =
        Run(args, {"KELVO_FAULT_WRITE_LIMIT=" + std::to_string(into_first_pass),
                   "KELVO_FAULT_WRITE_ERRNO=EIO"});
    EXPECT_TRUE(Read(Target(mode)) == Output(mode)) << "the output is not the run's";
    EXPECT_EQ(result.exit_code, 2) << result.err;
    EXPECT_EQ(result.err.find("wiped"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("cannot wipe '" + Source(mode) + "'"), std::string::npos)
        << result.err;
    Clear();
  }
}

// A directory on a -r walk that cannot be read is named in a warning, and the files beside
// and after it are still enciphered.
TEST_F(KelvoFaults, AnUnreadableDirectoryOnAWalkIsNamedAndTheWalkGoesOn) {
  for (const char* directory : {"tree/locked", "tree/a", "tree/b/locked"}) {
    fs::create_directories(Path(directory));
  }
  const char* readable[] = {"tree/a/1.txt", "tree/b/2.txt", "tree/3.txt"};
  for (const char* name : readable) Write(name, text_);
  Write("tree/locked/hidden.txt", text_);
  const ProcessResult result = Run({"encipher", "--password-env", "KEY", "-r", "tree"},
                                   {"KELVO_FAULT_UNREADABLE_DIRECTORY=locked"});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  for (const char* locked : {"tree/locked", "tree/b/locked"}) {
    EXPECT_NE(result.err.find("kelvo: warning: cannot read all of '"s + locked +
                              "': permission denied\n"),
              std::string::npos)
        << result.err;
  }
  for (const char* name : readable) {
    EXPECT_TRUE(fs::is_regular_file(Path(name + ".klv"s))) << name << " was not enciphered";
  }
  EXPECT_FALSE(fs::exists(Path("tree/locked/hidden.txt.klv")));
}

// A rekey that fails or is ended part-way, wherever it is, leaves the old container whole, under
// its old password, and no temporary beside it; so does a container written to while it is read.
class KelvoRekeyFaults : public KelvoFaults {
 protected:
  void SetUp() override {
    KelvoFaults::SetUp();
    Write("new-pw", "Anders 2\n");
    Write("letter.klv", container_);
  }
  // Only what was there before the rekey, as it was, and `left`.
  void ExpectOldContainer(std::vector<std::string> left = {}) const {
    EXPECT_TRUE(Read("letter.klv") == container_) << "the old container was changed";
    left.insert(left.end(), {"letter.klv", "new-pw"});
    std::sort(left.begin(), left.end());
    EXPECT_EQ(Entries(), left);
  }

  // The rekey stalled mid-run and sent `signal_number`; ready for the next.
  ProcessResult SignalledRekey(int signal_number) const {
    const ProcessResult result = SignalledMidRun(rekey_, signal_number);
    fs::remove(marker_);
    return result;
  }

  const std::vector<std::string> rekey_ = {"rekey",  "--password-env", "KEY", "--new-password-file",
                                           "new-pw", "letter.klv"};
};

TEST_F(KelvoRekeyFaults, FailuresLeaveTheOldContainer) {
  const std::string no_space = "kelvo: cannot write 'letter.klv': no space left on device\n";
  const std::string checksum_at = std::to_string(container_.size() - 2);
  const struct {
    const char* fault;
    std::vector<std::string> variables;
    std::string message;
  } cases[] = {
      {"ENOSPC in the header", {"KELVO_FAULT_WRITE_LIMIT=10"}, no_space},
      {"ENOSPC mid-payload", {"KELVO_FAULT_WRITE_LIMIT=" + std::to_string(kMidRun)}, no_space},
      {"ENOSPC in the checksum", {"KELVO_FAULT_WRITE_LIMIT=" + checksum_at}, no_space},
      {"EIO from fsync before the rename",
       {"KELVO_FAULT_FSYNC_ERRNO=EIO"},
       "kelvo: cannot write 'letter.klv': input/output error\n"},
      {"EIO reading the header",
       {"KELVO_FAULT_READ_LIMIT=10"},
       "kelvo: cannot read 'letter.klv': input/output error\n"},
      {"EIO mid-read",
       {"KELVO_FAULT_READ_LIMIT=" + std::to_string(kMidRun)},
       "kelvo: cannot read 'letter.klv': input/output error\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    const ProcessResult result = Run(rekey_, c.variables);
    EXPECT_EQ(result.exit_code, 2) << result.err;
    EXPECT_EQ(result.err, c.message);
    ExpectOldContainer();
  }
  EXPECT_EQ(Run({"verify", "--password-env", "KEY", "letter.klv"}).exit_code, 0);
}

TEST_F(KelvoRekeyFaults, EndingSignalsLeaveTheOldContainer) {
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal_number));
    EXPECT_EQ(SignalledRekey(signal_number).exit_code, 128 + signal_number);
    ExpectOldContainer();
  }
  // Nothing can remove the temporary after SIGKILL; the next rekey still works.
  EXPECT_EQ(SignalledRekey(SIGKILL).exit_code, 128 + SIGKILL);
  std::vector<std::string> left;
  for (const std::string& name : Entries()) {
    if (name != "letter.klv" && name != "new-pw") left.push_back(name);
  }
  EXPECT_LE(left.size(), 1u);
  for (const std::string& name : left) {
    EXPECT_TRUE(std::regex_match(name, std::regex("\\.letter\\.klv\\.kelvo-[A-Za-z0-9]{6}")))
        << "left behind: " << name;
  }
  ExpectOldContainer(left);
  const ProcessResult next = Run(rekey_);
  EXPECT_EQ(next.exit_code, 0) << next.err;
  EXPECT_EQ(Run({"verify", "--password-file", "new-pw", "letter.klv"}).exit_code, 0);
}

TEST_F(KelvoRekeyFaults, AContainerWrittenToDuringItsRekeyIsLeftAsItIs) {
  std::future<ProcessResult> ended = std::async(std::launch::async, [&] {
    return Run(rekey_,
               {"KELVO_FAULT_STALL_AFTER=" + std::to_string(kMidRun),
                "KELVO_FAULT_STALL_MARKER=" + marker_, "KELVO_FAULT_STALL_UNTIL_UNMARKED=1"});
  });
  ASSERT_NE(AwaitStall(ended), 0) << "kelvo did not stall";
  std::ofstream(Path("letter.klv"), std::ios::binary | std::ios::app) << "a late line\n";
  fs::remove(marker_);
  const ProcessResult result = ended.get();
  EXPECT_EQ(result.exit_code, 2) << result.err;
  EXPECT_EQ(result.err,
            "kelvo: 'letter.klv' changed while it was read; nothing written\n"
            "kelvo: hint: run it again once nothing else writes to it\n");
  EXPECT_TRUE(Read("letter.klv") == container_ + "a late line\n");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"letter.klv", "new-pw"}));
}

// A signal while an input is disposed of: the passes still to come are skipped, and the input,
// whose output is on disk, is removed before kelvo ends by that signal. With --jobs the end
// waits for the disposal, while another input's run is ended as ever. No husk is left under the
// input's name, which a rerun with --force would take for the input and encipher over its
// container.
TEST_F(KelvoFaults, ASignalDuringADisposalRemovesTheInputThenEndsKelvoByIt) {
  const struct {
    const char* what;
    Mode mode;
    const char* call;   // the call the disposal stalls after
    bool with_another;  // big.txt, a second input (--jobs 2), stalled mid-run meanwhile
    int signal_number;
  } cases[] = {
      {"a wipe's first block", {"encipher", false, "--wipe"}, "pwrite", false, SIGTERM},
      {"a zero fill's first block", {"decipher", false, "--zero"}, "pwrite", false, SIGINT},
      {"a wipe's first block, with --jobs", {"encipher", false, "--wipe"}, "pwrite", true, SIGTERM},
      {"the truncation of --delete, with --jobs", {"encipher", false, "--delete"}, "ftruncate",
       true, SIGHUP},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = Prepare(c.mode);
    std::vector<std::string> faults = {"KELVO_FAULT_STALL_AFTER_CALL="s + c.call};
    std::vector<std::string> expected = {Target(c.mode)};
    if (c.with_another) {
      Write("big.txt", text_);
      args.insert(args.end() - 1, {"--jobs", "2"});
      args.push_back("big.txt");
      faults.push_back("KELVO_FAULT_STALL_FILE=big");
      expected.insert(expected.begin(), "big.txt");
    }
    const ProcessResult result = SignalledAfterCall(args, faults, c.signal_number, c.with_another);
    EXPECT_EQ(result.exit_code, 128 + c.signal_number) << result.err;
    EXPECT_EQ(Entries(), expected) << "a husk, a one-character name or a temporary is left";
    EXPECT_TRUE(Read(Target(c.mode)) == Output(c.mode)) << "the output is not the run's";
    if (c.with_another) {
      EXPECT_TRUE(Read("big.txt") == text_);
    }
    Clear();
  }
}

// A disposal that fails names the system's reason and what is left where; the one-character
// name is shown escaped, as a terminal shows it as a blank.
TEST_F(KelvoFaults, AFailedDisposalNamesTheReasonAndWhatIsLeft) {
  const std::string into_second_block =
      "KELVO_FAULT_WRITE_LIMIT=" + std::to_string(container_.size() + 65535 + 10);
  const struct {
    const char* what;
    std::vector<std::string> faults;
    std::string said;
    std::string left_as;
  } cases[] = {
      {"a file system gone read-only mid-pass",
       {into_second_block, "KELVO_FAULT_WRITE_ERRNO=EROFS", "KELVO_TEST_READ_ONLY=1"},
       "read-only file system; it is left partly overwritten under its own name",
       "letter.txt"},
      {"an I/O error mid-pass, then an unlink refused",
       {into_second_block, "KELVO_FAULT_WRITE_ERRNO=EIO", "KELVO_TEST_REFUSE_UNLINK=1"},
       "input/output error, and removing it: operation not permitted; it is left partly "
       "overwritten as $'\\u00a0'",
       "\u00A0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ProcessResult result =
        Run(Prepare({"encipher", false, "--wipe"}), c.faults, "kelvo", kBothShims);
    EXPECT_EQ(result.exit_code, 2) << result.err;
    EXPECT_EQ(result.err, "kelvo: warning: cannot wipe 'letter.txt': " + c.said +
                              "; 'letter.txt.klv' is written\n");
    std::vector<std::string> expected = {c.left_as, "letter.txt.klv"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Entries(), expected);
    const std::string left = Read(c.left_as);
    EXPECT_TRUE(left.size() == text_.size() && left.find_first_not_of('\0') == 65545 &&
                left.substr(65545) == text_.substr(65545))
        << "not the first pass's first block and ten bytes, the rest as it was: " << Summary(left);
    Clear();
  }
}

// A disk too full for the padding up to the wipe length: each pass has already overwritten and
// flushed the input's own bytes, so none of them is left as it was, and the message says that
// only the padding failed.
TEST_F(KelvoFaults, ADiskTooFullToPadLeavesTheInputOverwrittenAndSaysSo) {
  const struct {
    Mode mode;
    const char* verb;
    char fill;  // the last pass's
  } cases[] = {
      {{"encipher", false, "--wipe"}, "wipe", '\xF6'},
      {{"encipher", false, "--zero"}, "zero-fill", '\0'},
      {{"decipher", false, "--wipe"}, "wipe", '\xF6'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Describe(c.mode));
    const std::vector<std::string> args = Prepare(c.mode);
    const size_t size = Read(Source(c.mode)).size();
    const int held = open(Path(Source(c.mode)).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    const ProcessResult result =
        Run(args, {"KELVO_FAULT_PWRITE_EXTEND_ERRNO=ENOSPC"}, "kelvo", kBothShims);
    EXPECT_EQ(result.exit_code, 2) << result.err;
    EXPECT_EQ(result.err, "kelvo: warning: cannot "s + c.verb + " '" + Source(c.mode) +
                              "': padding it to the wipe length failed: no space left on device; "
                              "its own bytes are overwritten, and it is deleted; '" +
                              Target(c.mode) + "' is written\n");
    const std::string left = ReadAll(held);
    EXPECT_TRUE(left == std::string(size, c.fill))
        << Summary(left) << " instead of " << Summary(std::string(size, c.fill));
    EXPECT_EQ(Entries(), std::vector<std::string>{Target(c.mode)});
    EXPECT_TRUE(Read(Target(c.mode)) == Output(c.mode));
    Clear();
  }
}

// A signal that comes after the last commit still ends kelvo by it (128 + N, as README says).
// The output is in place, and an input asked to be disposed of is removed all the same.
TEST_F(KelvoFaults, ASignalAfterTheLastCommitStillEndsKelvoByIt) {
  for (const Mode& mode : {Mode{"encipher", true, "--keep"}, Mode{"encipher", true, "--delete"},
                           Mode{"decipher", true, "--wipe"}}) {
    SCOPED_TRACE(Describe(mode));
    // With --force the output replaces the old target by renameat.
    const ProcessResult result =
        SignalledAfterCall(Prepare(mode), {"KELVO_FAULT_STALL_AFTER_CALL=renameat"}, SIGTERM, false);
    EXPECT_EQ(result.exit_code, 128 + SIGTERM) << result.err;
    EXPECT_TRUE(Read(Target(mode)) == Output(mode)) << "the output is not in place";
    std::vector<std::string> expected = {Target(mode)};
    if (mode.disposal == "--keep"s) expected.push_back(Source(mode));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Entries(), expected);
    Clear();
  }
}

// What the directory's changes must survive, a crash, is made sure of: the output's rename and
// then the input's removal are each flushed, and a directory that cannot be flushed is said: one
// of mode 0300, whose entries may not be read, keeps its input, as its new output may not stay.
TEST_F(KelvoFaults, EveryChangeToADirectoryIsFlushedOrSaid) {
  const Mode deleting = kModes[0];
  const std::string trace = directory() + ".trace";
  const ProcessResult traced = Run(Prepare(deleting), {"KELVO_FAULT_TRACE=" + trace});
  EXPECT_EQ(traced.exit_code, 0) << traced.err;
  std::ifstream in(trace);
  const std::vector<std::string> calls = {std::istream_iterator<std::string>(in), {}};
  fs::remove(trace);
  const std::vector<std::string> unlink_then_flush = {"unlinkat", "\u00A0", "fsync", "directory"};
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(calls.end() - 4, calls.end()), unlink_then_flush)
      << "the removal of the input is not flushed";
  Clear();

  const ProcessResult unflushed = Run(Prepare(deleting), {"KELVO_FAULT_DIRECTORY_FSYNC_ERRNO=EIO",
                                                          "KELVO_FAULT_DIRECTORY_FSYNC_SKIP=1"});
  EXPECT_EQ(unflushed.exit_code, 2) << unflushed.err;
  EXPECT_EQ(unflushed.err,
            "kelvo: warning: cannot delete 'letter.txt': it is deleted, but its directory could "
            "not be flushed, so it may come back after a crash: input/output error; "
            "'letter.txt.klv' is written\n");
  Clear();

  fs::create_directory(Path("locked"));
  Write("locked/letter.txt", text_);
  const ProcessResult locked =
      Run({"encipher", "--password-env", "KEY", "--delete", "locked/letter.txt"},
          {"KELVO_FAULT_UNREADABLE_DIRECTORY=locked"});
  EXPECT_EQ(locked.exit_code, 2) << locked.err;
  EXPECT_EQ(locked.err,
            "kelvo: cannot flush directory 'locked/' (the new entry 'letter.txt.klv' may not "
            "survive a crash): permission denied\n");
  EXPECT_TRUE(Read("locked/letter.txt") == text_) << "the input went, its output perhaps not kept";
}

}  // namespace
}  // namespace kelvo
