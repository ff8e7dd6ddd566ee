// kelvo at the edges a careless user or a hostile neighbour reaches: more inputs than open
// files allowed, a password that never comes, names that alias one file, files that change
// between the run and the disposal.

#include <signal.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>

#include "tests/cli/kelvo_cli_fixture.h"

namespace kelvo {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using testing::KelvoCli;
using testing::ProcessResult;
using testing::ProgramPath;
using testing::RunProgram;

// kelvo in `directory` under a shell's `ulimit -n LIMIT`, with the shell's `redirections`.
ProcessResult KelvoWithFileLimit(const std::string& directory, int limit,
                                 const std::vector<std::string>& args,
                                 const std::string& redirections = "") {
  std::vector<std::string> shell = {
      "-c", "ulimit -n " + std::to_string(limit) + " && exec \"$0\" \"$@\" " + redirections,
      ProgramPath("kelvo")};
  shell.insert(shell.end(), args.begin(), args.end());
  testing::ProcessOptions options;
  options.working_directory = directory;
  return RunProgram("/bin/bash", shell, options);
}

// kelvo started in the background, to be signalled once it waits; every wait is bounded.
class WaitingKelvo {
 public:
  WaitingKelvo(const std::string& directory, const std::vector<std::string>& args,
               const std::string& redirections = "")
      : pid_file_(directory + "/.pid") {
    std::vector<std::string> shell = {"-c", "echo $$ > .pid; exec \"$0\" \"$@\" " + redirections,
                                      ProgramPath("kelvo")};
    shell.insert(shell.end(), args.begin(), args.end());
    testing::ProcessOptions options;
    options.working_directory = directory;
    ended_ = std::async(std::launch::async,
                        [shell, options] { return RunProgram("/bin/bash", shell, options); });
  }
  ~WaitingKelvo() { fs::remove(pid_file_); }

  // Once the shell has become kelvo and kelvo catches SIGTERM and sleeps in a wait.
  bool AwaitWaiting() {
    for (int tries = 0; tries < 1000; ++tries) {
      if (ended_.wait_for(std::chrono::milliseconds(10)) == std::future_status::ready) return false;
      std::ifstream pid_in(pid_file_);
      if (!(pid_in >> pid_)) continue;
      std::error_code error;
      const fs::path exe = fs::read_symlink("/proc/" + std::to_string(pid_) + "/exe", error);
      if (error || exe != fs::canonical(ProgramPath("kelvo"))) continue;
      if (Catches(SIGTERM) && Sleeping()) return true;
    }
    return false;
  }
  void Signal(int signal_number) const { kill(pid_, signal_number); }
  // The end, or nothing when kelvo still runs after 10 seconds (it is then killed).
  std::optional<ProcessResult> End() {
    if (ended_.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      kill(pid_, SIGKILL);
      ended_.wait();
      return std::nullopt;
    }
    return ended_.get();
  }

 private:
  std::string ProcField(const std::string& file, const std::string& key) const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/" + file);
    for (std::string line; std::getline(in, line);) {
      if (line.starts_with(key)) return line.substr(key.size());
    }
    return "";
  }
  bool Catches(int signal_number) const {
    const std::string mask = ProcField("status", "SigCgt:\t");
    return !mask.empty() && (std::stoull(mask, nullptr, 16) >> (signal_number - 1) & 1) != 0;
  }
  bool Sleeping() const { return ProcField("status", "State:\t").starts_with("S"); }

  std::string pid_file_;
  pid_t pid_ = 0;
  std::future<ProcessResult> ended_;
};

// A password from a pipe or FIFO that never comes: an ending signal still ends the wait.
TEST_F(KelvoCli, WaitingForAPasswordEndsOnASignal) {
  ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
  const struct {
    const char* source;
    std::vector<std::string> args;
    std::string redirections;
  } cases[] = {
      {"a FIFO as --password-file",
       {"encipher", "--force", "--password-file", "fifo", "plain.txt"},
       ""},
      {"a FIFO never opened for writing on --password-fd",
       {"verify", "--password-fd", "3", "plain.txt.klv"},
       "3<>fifo"},
  };
  ASSERT_EQ(Kelvo({"encipher", "--password-file", "pw", "plain.txt"}).exit_code, 0);
  for (const auto& c : cases) {
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
      SCOPED_TRACE(c.source + " and "s + strsignal(signal_number));
      WaitingKelvo kelvo(directory(), c.args, c.redirections);
      ASSERT_TRUE(kelvo.AwaitWaiting());
      kelvo.Signal(signal_number);
      const std::optional<ProcessResult> ended = kelvo.End();
      ASSERT_TRUE(ended) << "the signal did not end the wait";
      EXPECT_EQ(ended->exit_code, 128 + signal_number) << ended->err;
    }
  }
  EXPECT_EQ(Entries(), (std::vector<std::string>{"empty-pw", "fifo", "other-pw", "plain.txt",
                                                 "plain.txt.klv", "pw"}));
}

// The input's directory swapped for a link to another just before the input is renamed and
// deleted (a preloaded library does it at that moment): the input is disposed of where it was
// read, and the file of the same name in the other directory is untouched.
TEST_F(KelvoCli, ADirectorySwappedBeforeTheDisposalCannotRedirectIt) {
  for (const char* option : {"--delete", "--wipe"}) {
    SCOPED_TRACE(option);
    for (const char* directory : {"a", "elsewhere"}) fs::create_directory(Path(directory));
    Write("a/letter", "to be deleted");
    Write("elsewhere/letter", "someone else's");
    testing::ProcessOptions swapping;
    swapping.environment = {"LD_PRELOAD="s + KELVO_DISPOSAL_INTERPOSER,
                            "ASAN_OPTIONS=verify_asan_link_order=0",
                            "KELVO_TEST_SWAP_DIRECTORY=a:a.moved:elsewhere"};
    const ProcessResult result = Kelvo(
        {"encipher", option, "--password-file", "pw", "a/letter", "-o", "letter.klv"}, swapping);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_TRUE(fs::is_symlink(Path("a"))) << "the swap did not happen";
    EXPECT_EQ(Read("elsewhere/letter"), "someone else's");
    EXPECT_TRUE(fs::is_empty(Path("a.moved"))) << "the input was not disposed of";
    EXPECT_EQ(std::distance(fs::directory_iterator(Path("elsewhere")), fs::directory_iterator()),
              1);
    for (const char* name : {"a", "a.moved", "elsewhere", "letter.klv"}) fs::remove_all(Path(name));
  }
}

// Two containers that store one name, one reached through a link to the other's directory:
// their outputs are one file, so the second is refused before anything is written or deleted.
TEST_F(KelvoCli, OneOutputThroughAnAliasIsRefusedForTheSecondContainer) {
  fs::create_directory(Path("a"));
  fs::create_directory_symlink("a", Path("b"));
  for (const char* text : {"first", "second"}) {
    Write("x", text);
    ASSERT_EQ(
        Kelvo({"encipher", "--password-file", "pw", "x", "-o", "a/"s + text + ".klv"}).exit_code,
        0);
  }
  fs::remove(Path("x"));
  const ProcessResult result = Kelvo(
      {"decipher", "--force", "--delete", "--password-file", "pw", "a/first.klv", "b/second.klv"});
  EXPECT_EQ(result.exit_code, 6) << result.err;
  EXPECT_NE(result.err.find("'b/x' is already the output of 'a/first.klv'"), std::string::npos)
      << result.err;
  EXPECT_EQ(Read("a/x"), "first");
  EXPECT_TRUE(Exists("a/second.klv")) << "the refused container was deleted";
  EXPECT_FALSE(Exists("a/first.klv"));
}

// An output that is a file the call reads, by its inode or however its name is spelt, is
// refused before anything is written, --force or not: its run would replace what another run
// has yet to read, or the password file. The call's other inputs still run.
TEST_F(KelvoCli, AnOutputNeverReplacesWhatTheCallReads) {
  fs::create_directory(Path("d"));
  Write("x", "the first text");
  Write("y", "the second text");
  Write("a", "a text");
  for (const std::vector<std::string>& made :
       std::vector<std::vector<std::string>>{{"--name", "zz.klv", "x", "-o", "d/a.klv"},
                                             {"y", "-o", "d/zz.klv"},
                                             {"y", "-o", "a.klv"},
                                             {"--name", "pw", "x", "-o", "pw.klv"}}) {
    std::vector<std::string> args = {"encipher", "--password-file", "pw"};
    args.insert(args.end(), made.begin(), made.end());
    ASSERT_EQ(Kelvo(args).exit_code, 0);
  }
  const struct {
    std::vector<std::string> args;
    std::string kept;
    std::string message;
  } cases[] = {
      // d/a.klv stores the name of the other container beside it.
      {{"decipher", "-r", "d"},
       "d/zz.klv",
       "kelvo: 'd/zz.klv' is an input of this call; an output never replaces what the call "
       "reads\nkelvo: hint: name another output with -o OUT, for this input alone\n"},
      {{"encipher", "a", "a.klv"}, "a.klv", "'a.klv' is an input of this call;"},
      {{"decipher", "pw.klv"}, "pw", "'pw' is the password file of this call;"},
      {{"encipher", "x", "-o", "d/../pw"},
       "pw",
       "'d/../pw' is the password file of this call (as 'pw')"},
      {{"encipher", "--keyref", "a.klv", "a"}, "a.klv", "'a.klv' is the --keyref container"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.begin() + 1, {"--force", "--password-file", "pw"});
    SCOPED_TRACE(args[0] + " " + args.back());
    const std::string before = Read(c.kept);
    const ProcessResult result = Kelvo(args);
    EXPECT_EQ(result.exit_code, 1) << result.err;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_TRUE(Read(c.kept) == before) << c.kept << " was replaced";
  }
  EXPECT_EQ(Read("d/y"), "the second text");
  EXPECT_TRUE(Exists("a.klv.klv"));
}

// A second name of an input to be disposed of is refused as such, with code 1, also where it
// spells the first name's output too; the first is disposed of after its run.
TEST_F(KelvoCli, ASecondNameOfAnInputToDisposeOfIsRefused) {
  const std::string text = Read("plain.txt");
  ASSERT_EQ(Kelvo({"encipher", "--password-file", "pw", "plain.txt", "-o", "c.klv"}).exit_code, 0);
  const std::string container = Read("c.klv");
  const struct {
    const char* command;
    const char* option;
    const char* first;
    const char* second;
    const char* output;
  } cases[] = {
      {"encipher", "--delete", "plain.txt", "plain.txt", "plain.txt.klv"},
      {"encipher", "--wipe", "plain.txt", "./plain.txt", "plain.txt.klv"},
      {"decipher", "--delete", "c.klv", "c.klv", "plain.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command + " "s + c.option + " " + c.first + " " + c.second);
    const bool enciphering = c.command == "encipher"s;
    fs::remove(Path(enciphering ? "c.klv" : "plain.txt"));
    Write(c.first, enciphering ? text : container);
    const ProcessResult result =
        Kelvo({c.command, c.option, "--password-file", "pw", c.first, c.second});
    EXPECT_EQ(result.exit_code, 1) << result.err;
    EXPECT_NE(result.err.find("kelvo: '"s + c.second + "' is the same file as '" + c.first +
                              "'\nkelvo: hint: name each file once with " + c.option + "\n"),
              std::string::npos)
        << result.err;
    EXPECT_FALSE(Exists(c.first)) << "the first name was not disposed of";
    EXPECT_TRUE(Read(c.output) == (enciphering ? container : text));
    fs::remove(Path(c.output));
  }
}

// A call of more files than it keeps under way at once (512 a job): a late input is still
// checked against the early ones as the call began, though their runs are done by then. A late
// container that stores an early one's name is refused as that one's output, not as an output
// that exists; a late second name of an early input to delete is refused as such, not as a file
// that is gone.
TEST_F(KelvoCli, LateInputsOfALongCallAreCheckedAgainstTheEarlyOnes) {
  constexpr int kFiles = 530;
  fs::create_directory(Path("d"));
  const auto name = [](int i) { return "d/n" + std::to_string(1000 + i) + ".txt"; };
  for (int i = 0; i < kFiles; ++i) Write(name(i), "text " + std::to_string(i));
  ASSERT_EQ(
      Kelvo({"encipher", "--password-file", "pw", "--delete", "-j", "1", "-r", "d"}).exit_code, 0);
  ASSERT_EQ(Kelvo({"encipher", "--password-file", "pw", "--name", "n1000.txt", "plain.txt", "-o",
                   "d/zz.klv"})
                .exit_code,
            0);
  const ProcessResult deciphered =
      Kelvo({"decipher", "--password-file", "pw", "--delete", "-j", "1", "-r", "d"});
  EXPECT_EQ(deciphered.exit_code, 6) << deciphered.err.substr(0, 2000);
  EXPECT_TRUE(
      deciphered.err.ends_with("kelvo: 'd/n1000.txt' is already the output of 'd/n1000.txt.klv'\n"
                               "kelvo: hint: decipher one of them with -o OUT\n"))
      << deciphered.err.substr(deciphered.err.size() -
                               std::min<size_t>(deciphered.err.size(), 500));
  EXPECT_TRUE(Exists("d/zz.klv"));
  EXPECT_EQ(Read(name(0)), "text 0");
  fs::remove(Path("d/zz.klv"));

  const ProcessResult again =
      Kelvo({"encipher", "--password-file", "pw", "--delete", "-j", "1", "-r", "d", name(0)});
  EXPECT_EQ(again.exit_code, 1) << again.err.substr(0, 2000);
  EXPECT_TRUE(again.err.ends_with("kelvo: '" + name(0) + "' is the same file as '" + name(0) +
                                  "'\nkelvo: hint: name each file once with --delete\n"))
      << again.err.substr(again.err.size() - std::min<size_t>(again.err.size(), 500));
  EXPECT_FALSE(Exists(name(0)));
  EXPECT_TRUE(Exists(name(0) + ".klv"));
}

// More inputs than open files allowed: the runs wait for descriptors, however many jobs are
// asked for, also with one descriptor already taken when kelvo starts.
TEST_F(KelvoCli, ManyInputsUnderALowLimitOfOpenFiles) {
  const struct {
    int inputs;
    int limit;
    const char* jobs;  // nullptr: as many as the usable CPUs
    const char* redirections;
  } cases[] = {
      {1000, 256, nullptr, ""},
      {300, 64, "32", "3</dev/null"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.inputs) + " inputs under a limit of " + std::to_string(c.limit) +
                 " " + c.redirections);
    std::vector<std::string> texts, containers;
    for (int i = 0; i < c.inputs; ++i) {
      texts.push_back('f' + std::to_string(i));
      Write(texts.back(), "text " + std::to_string(i * 7919));
      containers.push_back(texts.back() + ".klv");
    }
    // `command` over `names`, with --delete and the case's jobs.
    const auto run = [&](const char* command, const std::vector<std::string>& names) {
      std::vector<std::string> args = {command, "--password-file", "pw", "--delete"};
      if (c.jobs) args.insert(args.end(), {"--jobs", c.jobs});
      args.insert(args.end(), names.begin(), names.end());
      return KelvoWithFileLimit(directory(), c.limit, args, c.redirections);
    };
    const ProcessResult enciphered = run("encipher", texts);
    ASSERT_EQ(enciphered.exit_code, 0) << enciphered.err.substr(0, 2000);
    EXPECT_FALSE(Exists(texts.back()));
    const ProcessResult deciphered = run("decipher", containers);
    ASSERT_EQ(deciphered.exit_code, 0) << deciphered.err.substr(0, 2000);
    for (int i = 0; i < c.inputs; ++i) {
      ASSERT_EQ(Read(texts[i]), "text " + std::to_string(i * 7919)) << texts[i];
      ASSERT_FALSE(Exists(containers[i])) << containers[i];
      fs::remove(Path(texts[i]));
    }
  }
}

// A limit too low for even one run: each run fails on its own, none waits for descriptors
// that no other run will give back.
TEST_F(KelvoCli, ALimitTooLowForOneRunFailsEachRun) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers' runtime needs more descriptors than this limit leaves";
#endif
  const ProcessResult result = KelvoWithFileLimit(
      directory(), 8,
      {"encipher", "--password-file", "pw", "--jobs", "4", "plain.txt", "pw", "other-pw"},
      "3</dev/null");
  EXPECT_EQ(result.exit_code, 2) << result.err;
  EXPECT_EQ(result.err,
            "kelvo: cannot create 'plain.txt.klv': too many open files\n"
            "kelvo: cannot create 'pw.klv': too many open files\n"
            "kelvo: cannot create 'other-pw.klv': too many open files\n");
}

}  // namespace
}  // namespace kelvo
