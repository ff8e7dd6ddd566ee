/*
 * Drives encipher and decipher runs end to end over real files in a test directory and checks the
 * result code, the files left behind and the record kept by a scripted screen. A test first writes
 * sources or containers, then scripts screen_ (answers, the overwrite reply, where Escape comes),
 * starts the run and reads back shown, messages and steps. That record grows from run to run, so
 * screen_ is emptied between runs whose record is checked on its own. Write failures are forced by
 * a process limit or a tiny file system, and the steps that change mounts or the user happen in a
 * child process.
 */
#include <grp.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include "tests/container/container_test_support.h"
#include "tests/container/other_processor_container.h"
#include "tests/container/run_test_support.h"

namespace kelvo::testing {
namespace {

TEST_F(RunsTest, ContainersMatchTheFormatModelAcrossBlockBoundaries) {
  // A normal container has 19 bytes before its payload, so 65535 - 19 = 65516 plain bytes bring it
  // to offset 65535 exactly. The other lengths are the empty file, a single byte, 65535 itself,
  // one byte more, and twice 65535 = 131070.
  for (size_t length : {size_t{0}, size_t{1}, size_t{65535 - 19}, size_t{65535}, size_t{65536},
                        size_t{2 * 65535}}) {
    for (bool hisec : {false, true}) {
      SCOPED_TRACE(::testing::Message() << length << (hisec ? " HiSec" : ""));
      const std::vector<uint8_t> plain = Pattern(length, static_cast<uint32_t>(length) + 3);
      Write("BRIEF.TXT", plain);
      // Asserted, because the checks that follow read the container this run writes.
      ASSERT_EQ(Encipher("BRIEF.TXT", "BRIEF.KLV", hisec), EncipherEnd::kDone);
      // The file is compared whole with what the model computes from the same password, mode, name
      // and plain bytes, so a difference before the payload fails as surely as one inside it.
      EXPECT_TRUE(ReadBytes("BRIEF.KLV") ==
                  ModelContainer<X87Arithmetic>(kRunsPassword, hisec, "BRIEF.TXT", plain));
      // Progress is counted in plain bytes, not container bytes: both numbers equal the length in
      // either mode, and both are 0 for the empty file.
      EXPECT_EQ(screen_.last_run_length, static_cast<int64_t>(length));
      EXPECT_EQ(screen_.steps, static_cast<int64_t>(length));

      ASSERT_EQ(Decipher("BRIEF.KLV", "BACK.TXT"), 0);
      EXPECT_TRUE(ReadBytes("BACK.TXT") == plain);
      EXPECT_EQ(screen_.shown.back(), "       Decodierung beendet.");
      // Clears the record and the script together, so the next round starts with default answers
      // and its own step count.
      screen_ = {};
    }
  }
}

TEST_F(RunsTest, EncipherMessagesInTheirSituations) {
  Write("A.TXT", Pattern(100));
  // The source exists here, so the null key alone stops the run.
  EXPECT_EQ(EndOf(EncipherRun(nullptr, {Path("A.TXT"), Path("A.KLV")}, Buffers(), screen_)),
            EncipherEnd::kNotStarted);
  // Message texts are code page 437 bytes, in which \xE1 is the sharp s. The empty braces expect
  // default bounds.
  EXPECT_EQ(screen_.messages.at(0),
            (RunMessage{"   Bitte erst Pa\xE1wort eingeben !", 0x0802, {}}));

  screen_ = {};
  // This run and the one for DIR share one record, which is why the check below expects both open
  // errors, in the order of the runs.
  EXPECT_EQ(Encipher("MISSING.TXT", "A.KLV"), EncipherEnd::kNotStarted);
  std::filesystem::create_directory(Path("DIR"));
  EXPECT_EQ(Encipher("DIR", "A.KLV"), EncipherEnd::kNotStarted);
  EXPECT_EQ(screen_.shown, (std::vector<std::string>{"open error " + Path("MISSING.TXT"),
                                                     "open error " + Path("DIR")}));

  // A directory as target is asked about (it exists), then cannot be created.
  screen_ = {};
  EXPECT_EQ(Encipher("A.TXT", "DIR"), EncipherEnd::kNotStarted);
  EXPECT_EQ(screen_.shown,
            (std::vector<std::string>{"overwrite " + Path("DIR"), "open error " + Path("DIR")}));

  screen_ = {};
  // None of the refused runs above left an A.KLV, so no overwrite question comes before the
  // progress dialog.
  EXPECT_EQ(Encipher("A.TXT", "A.KLV"), EncipherEnd::kDone);
  EXPECT_EQ(screen_.shown,
            (std::vector<std::string>{"progress 0", "hide", "         Codierung beendet."}));
  EXPECT_EQ(screen_.messages[0].flags, 0x0802);

  // Batch: no final message on success.
  screen_ = {};
  EXPECT_EQ(Encipher("A.TXT", "B.KLV", false, WipeMode::kKeep, true), EncipherEnd::kDone);
  EXPECT_TRUE(screen_.messages.empty());
}

// Two refusals in turn: an overwrite that is declined, then one that is accepted for a target that
// turns out to be the source itself.
TEST_F(RunsTest, TheOverwriteGuardComesBeforeTheSameNameRefusal) {
  const std::vector<uint8_t> plain = Pattern(50);
  Write("BRIEF.TXT", plain);
  Write("OLD.KLV", {1, 2, 3});
  screen_.overwrite = false;
  EXPECT_EQ(Encipher("BRIEF.TXT", "OLD.KLV"), EncipherEnd::kNotStarted);
  // The question is the sole entry: no progress dialog opened, and the check below finds the old
  // target's bytes as they were.
  EXPECT_EQ(screen_.shown, std::vector<std::string>{"overwrite " + Path("OLD.KLV")});
  EXPECT_EQ(ReadBytes("OLD.KLV"), (std::vector<uint8_t>{1, 2, 3}));

  screen_ = {};
  // Another spelling of the source's own path. Comparing the two names as text would miss that
  // they are one file, and the run would write over its own source.
  const std::string dotted = directory() + "/./BRIEF.TXT";
  EXPECT_EQ(EndOf(EncipherRun(&key_, {Path("BRIEF.TXT"), dotted}, Buffers(), screen_)),
            EncipherEnd::kNotStarted);
  // The question is asked even though the run is refused right after it. The emptied screen
  // accepts the overwrite by default, so the second check is reached.
  EXPECT_EQ(screen_.shown, (std::vector<std::string>{"overwrite " + dotted, "same " + dotted}));
  EXPECT_TRUE(ReadBytes("BRIEF.TXT") == plain);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"BRIEF.TXT", "OLD.KLV"})) << "no temporary left";
}

TEST_F(RunsTest, EscapeAbandonsTheRunAndKeepsTheOldTargetAndTheOriginal) {
  const std::vector<uint8_t> plain = Pattern(100000);
  Write("BRIEF.TXT", plain);
  Write("BRIEF.KLV", {7, 7});
  // Escape arrives at step 5001 of 100000, and the step count below shows that the run stops on
  // that very step. The security wipe is requested to prove that an abandoned run does not dispose
  // of its original, and batch mode to prove that the abort is still announced.
  screen_.escape_at = 5001;
  EXPECT_EQ(Encipher("BRIEF.TXT", "BRIEF.KLV", false, WipeMode::kSecurityWipe, true),
            EncipherEnd::kAborted);
  EXPECT_EQ(screen_.steps, 5001);
  EXPECT_EQ(screen_.shown, (std::vector<std::string>{"overwrite " + Path("BRIEF.KLV"), "progress 0",
                                                     "hide", "       Codierung abgebrochen."}));
  // The old target is still there because the output takes its place only when a run completes.
  EXPECT_EQ(ReadBytes("BRIEF.KLV"), (std::vector<uint8_t>{7, 7}));
  EXPECT_TRUE(ReadBytes("BRIEF.TXT") == plain);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"BRIEF.KLV", "BRIEF.TXT"}));
}

// The write limit of the process fails the write as a full disk would.
class FileSizeLimit {
 public:
  // Keeps the present limit and signal handler, then lowers the limit for this process. The object
  // should live just around the run under test, because the limit hits every file the process
  // writes.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    // By default SIGXFSZ ends the process. Once it is ignored, a write past the limit fails with
    // an error instead, which is what the run has to handle. This must come before the limit is
    // lowered.
    old_handler_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    // Only the soft limit changes. A process may raise that again up to the hard limit without
    // privileges, which the destructor relies on.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  // The limit goes back first and the handler second, so the default action is not in force while
  // the low limit still applies.
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit saved_{};
  sighandler_t old_handler_;
};

TEST_F(RunsTest, AFullDiskAbandonsTheRunAndLeavesTheExistingTarget) {
  const std::vector<uint8_t> plain = Pattern(300000);
  Write("BIG.TXT", plain);
  Write("BIG.KLV", {9});
  {
    // The source of 300000 bytes hits the limit of 100000 part way. The block ends the limit
    // before the checks and before MakeContainer below, which writes a larger file again.
    FileSizeLimit limit(100000);
    EXPECT_EQ(Encipher("BIG.TXT", "BIG.KLV", false, WipeMode::kDeleteOnly), EncipherEnd::kAborted);
  }
  // A write error is reported while the progress dialog is still open, before "hide". The read
  // error in ASourceThatShrinksDuringTheRunIsAReadError comes after it.
  EXPECT_EQ(screen_.shown, (std::vector<std::string>{"overwrite " + Path("BIG.KLV"), "progress 0",
                                                     "     Fehler beim Schreiben !!", "hide",
                                                     "       Codierung abgebrochen."}));
  EXPECT_EQ(ReadBytes("BIG.KLV"), std::vector<uint8_t>{9});
  EXPECT_TRUE(ReadBytes("BIG.TXT") == plain) << "the original is not disposed of";
  EXPECT_EQ(Entries(), (std::vector<std::string>{"BIG.KLV", "BIG.TXT"}));

  MakeContainer("C.KLV", plain, false);
  Write("OUT.TXT", {5});
  screen_ = {};
  {
    FileSizeLimit limit(100000);
    EXPECT_EQ(Decipher("C.KLV", "OUT.TXT"), kRunAborted);
  }
  EXPECT_TRUE(screen_.Showed("     Fehler beim Schreiben !!"));
  EXPECT_EQ(screen_.shown.back(), "     Decodierung abgebrochen.");
  EXPECT_EQ(ReadBytes("OUT.TXT"), std::vector<uint8_t>{5});
}

// A real full disk: a 256 KiB tmpfs in a mount namespace of a child process.
TEST_F(RunsTest, AFullFileSystemAbandonsTheRunAndLeavesTheExistingTarget) {
  // More than twice the 256 KiB (262144 bytes) of the file system, so the output cannot fit.
  const std::vector<uint8_t> plain = Pattern(600000);
  Write("BIG.TXT", plain);
  std::filesystem::create_directory(Path("disk"));
  // Any status other than 0 and 1 would do: those two report the outcome of the run itself, and
  // this one leads to a skip instead of a failure.
  constexpr int kCannotMount = 77;
  // unshare and mount change the process that calls them, so they are left to a child. Its mount
  // namespace, and the tmpfs with it, disappears when it exits.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The order matters. A user other than root first needs a user namespace, which grants the
    // rights for the other calls. Then the mount namespace is split off, and its mounts are made
    // private so that the tmpfs does not spread back to the parent. The first step that fails ends
    // the chain.
    if ((getuid() != 0 && unshare(CLONE_NEWUSER) != 0) || unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", Path("disk").c_str(), "tmpfs", 0, "size=256k") != 0) {
      // _exit skips exit handlers and leaves unflushed output alone, both of which the child
      // inherited from the test process.
      _exit(kCannotMount);
    }
    // Written after the mount, so it lies on the tmpfs. Written earlier it would be hidden beneath
    // it.
    Write("disk/BIG.KLV", {9});
    const EncipherEnd end = Encipher("BIG.TXT", "disk/BIG.KLV");
    // Expectations that fail in the child would not reach the parent's test result, so all
    // conditions are folded into the exit status. The count of 1 in the directory means that only
    // the old target is there and no temporary file.
    const bool ok = end == EncipherEnd::kAborted &&
                    screen_.Showed("     Fehler beim Schreiben !!") &&
                    ReadBytes("disk/BIG.KLV") == std::vector<uint8_t>{9} &&
                    std::distance(std::filesystem::directory_iterator(Path("disk")), {}) == 1 &&
                    ReadBytes("BIG.TXT") == plain;
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // A child killed by a signal has no exit status to read, so this must hold before WEXITSTATUS is
  // used.
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == kCannotMount) GTEST_SKIP() << "no tmpfs can be mounted here";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the run in the child did not end as it should";
}

TEST_F(RunsTest, ASourceThatShrinksDuringTheRunIsAReadError) {
  Write("BIG.TXT", Pattern(200000));
  // Cuts the source from 200000 bytes to 10 at the first step, while the run is under way, so a
  // later read comes up short. The test on count makes it happen once.
  screen_.on_step = [&](int64_t count) {
    if (count == 1) {
      EXPECT_EQ(truncate(Path("BIG.TXT").c_str(), 10), 0);
    }
  };
  EXPECT_EQ(Encipher("BIG.TXT", "BIG.KLV"), EncipherEnd::kAborted);
  EXPECT_EQ(screen_.shown,
            (std::vector<std::string>{"progress 0", "hide", "     Fehler beim Lesen !!",
                                      "       Codierung abgebrochen."}));
  EXPECT_FALSE(Exists("BIG.KLV"));
}

// Each row prepares a container, scripts the answers and names the expected result, message texts
// and output. A changed payload gives 1 whether the output is kept or deleted, because the answer
// decides only about the file. Flipping one bit of byte 17, which lies before the payload at 19,
// gives 2 although the key is right, and Escape gives 4.
TEST_F(RunsTest, RunResultTable) {
  const std::vector<uint8_t> plain = Pattern(3000);
  const size_t payload = 19;  // the first payload byte of a normal container
  struct Case {
    const char* name;
    std::function<void(RunsTest&)> prepare;
    std::deque<uint16_t> answers;
    int result;
    std::vector<std::string> messages;
    bool output;  // the output exists afterwards
  };
  // The "changed" rows write 0x00 at file offset 19 + 5 = 24. They depend on the enciphered byte
  // there not being 0 already, which is worth checking if Pattern or the password changes.
  const Case cases[] = {
      {"clean", [](RunsTest&) {}, {}, 0, {"       Decodierung beendet."}, true},
      {"changed, delete",
       [&](RunsTest& t) { t.Patch("C.KLV", payload + 5, 0x00); },
       {cmYes},
       1,
       {NotAuthenticMessage().text},
       false},
      {"changed, keep",
       [&](RunsTest& t) { t.Patch("C.KLV", payload + 5, 0x00); },
       {cmNo},
       1,
       {NotAuthenticMessage().text},
       true},
      {"wrong password",
       [](RunsTest& t) { t.Patch("C.KLV", 17, t.ReadBytes("C.KLV")[17] ^ 1); },
       {},
       2,
       {"     Das Pa\xE1wort ist falsch !\r\r     Decodierung abgebrochen."},
       false},
      {"escape",
       [](RunsTest& t) { t.screen_.escape_at = 2; },
       {},
       4,
       {"     Decodierung abgebrochen."},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Built anew for each row, because the row before may have patched it.
    MakeContainer("C.KLV", plain, false);
    // The empty target below makes the run use the stored name, ORIG.TXT. A copy left by an
    // earlier row would spoil the check of whether this run produced an output.
    std::filesystem::remove(Path("ORIG.TXT"));
    // Emptied before prepare, which may itself script the screen: the escape row sets escape_at
    // there, and a later reset would wipe it out.
    screen_ = {};
    c.prepare(*this);
    screen_.answers = c.answers;
    EXPECT_EQ(Decipher("C.KLV", ""), c.result);
    std::vector<std::string> texts;
    for (const RunMessage& m : screen_.messages) texts.push_back(m.text);
    EXPECT_EQ(texts, c.messages);
    EXPECT_EQ(Exists("ORIG.TXT"), c.output);
    // Two entries are the container and the output, one is the container alone.
    EXPECT_EQ(Entries().size(), c.output ? 2u : 1u) << "no temporary left";
  }
}

TEST_F(RunsTest, AKeptChangedOutputDiffersInTheChangedByteOnly) {
  const std::vector<uint8_t> plain = Pattern(3000);
  MakeContainer("C.KLV", plain, false);
  // File offset 119 holds plain byte 100. XOR with 0x55 is sure to change the byte whatever its
  // value, which writing a constant would not be.
  Patch("C.KLV", 19 + 100, ReadBytes("C.KLV")[19 + 100] ^ 0x55);
  screen_.answers = {cmNo};
  EXPECT_EQ(Decipher("C.KLV", "OUT.TXT"), kRunSumDiffers);
  const std::vector<uint8_t> out = ReadBytes("OUT.TXT");
  // Asserted, because the loop below indexes both vectors by the length of plain.
  ASSERT_EQ(out.size(), plain.size());
  // Demands a difference at index 100 and equality everywhere else, so one damaged byte must not
  // spread to its neighbours.
  for (size_t i = 0; i < plain.size(); ++i) EXPECT_EQ(out[i] != plain[i], i == 100) << i;
  EXPECT_EQ(screen_.messages[0].flags, 0x0303);
  EXPECT_EQ(screen_.messages[0].bounds, (BoxBounds{17, 7, 63, 18}));
}

TEST_F(RunsTest, AWrongPasswordCreatesNothingAndKeepsAnExistingTarget) {
  // A large payload, so that the step count of 0 below says something: the password is judged
  // before any payload byte is worked on.
  MakeContainer("C.KLV", Pattern(1000000), false);
  Write("OUT.TXT", {4, 2});
  const CipherKey other = *CipherKey::Schedule(ArithmeticEnvironment::kX87, Bytes("falsch"));
  EXPECT_EQ(RunResultOf(DecipherRun(&other, {Path("C.KLV"), Path("OUT.TXT")}, Buffers(), screen_)),
            kRunWrongPassword);
  // The overwrite question comes before the password check, and no progress dialog opens in
  // between.
  EXPECT_EQ(screen_.shown, (std::vector<std::string>{"overwrite " + Path("OUT.TXT"),
                                                     WrongPasswordMessage().text}));
  EXPECT_EQ(screen_.messages[0].flags, 0x0400);
  EXPECT_EQ(ReadBytes("OUT.TXT"), (std::vector<uint8_t>{4, 2}));
  EXPECT_EQ(screen_.steps, 0);
}

TEST_F(RunsTest, AContainerWithAnotherProcessorsLastBitsDeciphers) {
  const std::vector<uint8_t> plain = Pattern(5000);
  Write("INTEL.KLV", IntelTangentContainer(plain));
  for (const X87Implementation x87 : X87ImplementationsHere()) {
    // Has to stand before the key is scheduled, so that the schedule and the run both use the
    // chosen implementation.
    ScopedX87 chosen(x87);
    // The container comes ready-made with a password of its own, so the fixture's key_ does not
    // fit it.
    const CipherKey key =
        *CipherKey::Schedule(ArithmeticEnvironment::kX87, Bytes(kIntelTangentPassword));
    EXPECT_EQ(
        RunResultOf(DecipherRun(&key, {Path("INTEL.KLV"), Path("OUT.TXT")}, Buffers(), screen_)),
        0);
    EXPECT_TRUE(ReadBytes("OUT.TXT") == plain);
  }
}

TEST_F(RunsTest, DecipherWarningsAndNotes) {
  const std::vector<uint8_t> plain = Pattern(500);
  // Another environment: cancel ends the run; continuing deciphers with our arithmetic.
  MakeContainer("C.KLV", plain, false);
  // Byte 0 names the environment: 0x44 is found where this program writes 0x47, and the message
  // receives both values in that order.
  Patch("C.KLV", 0, 0x44);
  screen_.answers = {cmCancel};
  // nullopt means that the run ended without a result code, unlike 0, which is success.
  EXPECT_EQ(Decipher("C.KLV", "OUT.TXT"), std::nullopt);
  ASSERT_EQ(screen_.messages.size(), 1u);
  EXPECT_EQ(screen_.messages[0], EnvironmentMessage(0x44, 0x47));
  EXPECT_EQ(screen_.messages[0].flags, 0x0C00);
  EXPECT_EQ(screen_.messages[0].bounds, (BoxBounds{7, 6, 73, 18}));
  EXPECT_NE(screen_.messages[0].text.find("\r\rverschl\x81sselte Datei"), std::string::npos);
  // No answer is scripted from here on, and the run goes on to 0, so the screen's default is to
  // continue.
  screen_ = {};
  EXPECT_EQ(Decipher("C.KLV", "OUT.TXT"), 0);
  EXPECT_TRUE(ReadBytes("OUT.TXT") == plain);

  // No signature.
  MakeContainer("C.KLV", plain, false);
  // Byte 0 is left alone this time, so the warning about the signature is the first message and
  // not the one about the environment.
  Patch("C.KLV", 3, 'x');
  screen_ = {};
  screen_.answers = {cmCancel};
  // A fresh name, since OUT.TXT already exists and the test ends by checking that no output was
  // created.
  EXPECT_EQ(Decipher("C.KLV", "OUT2.TXT"), std::nullopt);
  EXPECT_EQ(screen_.messages.at(0),
            (RunMessage{"  Achtung : Datei scheint keint Kelvo! - Datei zu sein !\r\r"
                        "            Abbrechen oder trotzdem weitermachen ?",
                        0x0C00, BoxBounds{8, 7, 73, 16}}));
  EXPECT_FALSE(Exists("OUT2.TXT"));

  // HiSec: the note, shown over the progress dialog, except in batch mode.
  MakeContainer("H.KLV", plain, true);
  screen_ = {};
  EXPECT_EQ(Decipher("H.KLV", "OUT3.TXT"), 0);
  // The number names the kind of work: 0 for enciphering, 1 for deciphering, and 2 for a wipe, as
  // CleanRunsDisposeOfTheirSource shows.
  EXPECT_EQ(screen_.shown.at(0), "progress 1");
  EXPECT_EQ(screen_.messages.at(0), HiSecMessage());
  EXPECT_EQ(screen_.messages[0].bounds, (BoxBounds{7, 6, 72, 16}));
  EXPECT_EQ(screen_.last_run_length, 500);
  screen_ = {};
  EXPECT_EQ(Decipher("H.KLV", "OUT3.TXT", WipeMode::kKeep, true), 0);
  EXPECT_EQ(screen_.messages.size(), 0u);
}

TEST_F(RunsTest, TheStoredNameLandsBesideTheContainer) {
  std::filesystem::create_directory(Path("sub"));
  MakeContainer("sub/C.KLV", Pattern(10), false, "NAME.TXT");
  EXPECT_EQ(Decipher("sub/C.KLV", ""), 0);
  EXPECT_TRUE(Exists("sub/NAME.TXT"));
  // The window shows the name while the run lasts, and the empty line again afterwards, also
  // when the overwrite is declined.
  const std::string shown_name = Path("sub/NAME.TXT");
  EXPECT_EQ(screen_.stored_targets, (std::vector<std::string>{shown_name, ""}));
  screen_ = {};
  screen_.overwrite = false;
  // The run above left sub/NAME.TXT behind, so this one meets an existing target and its question
  // is declined.
  EXPECT_EQ(Decipher("sub/C.KLV", ""), std::nullopt);
  EXPECT_EQ(screen_.stored_targets, (std::vector<std::string>{shown_name, ""}));
  screen_ = {};
  EXPECT_EQ(Decipher("sub/C.KLV", "OTHER.TXT"), 0);
  // A target given by the caller is not announced as a stored name, not even with an empty line at
  // the end.
  EXPECT_TRUE(screen_.stored_targets.empty());
}

TEST_F(RunsTest, DecipherGuards) {
  const std::vector<uint8_t> plain = Pattern(40);
  // C.KLV does not exist yet, but the first message is about the password, so the key is checked
  // before the file is opened.
  EXPECT_EQ(RunResultOf(DecipherRun(nullptr, {Path("C.KLV"), ""}, Buffers(), screen_)),
            std::nullopt);
  EXPECT_EQ(screen_.messages.at(0), NoPasswordMessage());

  screen_ = {};
  EXPECT_EQ(Decipher("NONE.KLV", ""), std::nullopt);
  EXPECT_EQ(screen_.shown, std::vector<std::string>{"open error " + Path("NONE.KLV")});

  MakeContainer("C.KLV", plain, false);
  screen_ = {};
  EXPECT_EQ(Decipher("C.KLV", "C.KLV"), std::nullopt);
  EXPECT_EQ(screen_.shown,
            (std::vector<std::string>{"overwrite " + Path("C.KLV"), "same " + Path("C.KLV")}));

  Write("OUT.TXT", {1});
  screen_ = {};
  screen_.overwrite = false;
  EXPECT_EQ(Decipher("C.KLV", "OUT.TXT"), std::nullopt);
  EXPECT_EQ(ReadBytes("OUT.TXT"), std::vector<uint8_t>{1});
}

TEST_F(RunsTest, CleanRunsDisposeOfTheirSource) {
  const std::vector<uint8_t> plain = Pattern(1234);
  Write("A.TXT", plain);
  EXPECT_EQ(Encipher("A.TXT", "A.KLV", false, WipeMode::kZeroFill), EncipherEnd::kDone);
  EXPECT_EQ(Entries(), std::vector<std::string>{"A.KLV"});
  // The wipe runs in a second progress dialog after the first is hidden, and the closing message
  // waits until the wipe is over.
  EXPECT_EQ(screen_.shown, (std::vector<std::string>{"progress 0", "hide", "progress 2", "bar 20",
                                                     "hide", "         Codierung beendet."}));
  screen_ = {};
  // The empty target restores the stored name A.TXT, which is free again because the first run
  // removed the original. The container is then deleted in its turn.
  EXPECT_EQ(Decipher("A.KLV", "", WipeMode::kDeleteOnly), 0);
  EXPECT_EQ(Entries(), std::vector<std::string>{"A.TXT"});
  EXPECT_TRUE(ReadBytes("A.TXT") == plain);
}

TEST_F(RunsTest, AHiSecContainerIsKeptWhateverTheDeleteBoxSays) {
  const std::vector<uint8_t> plain = Pattern(3000);
  for (const WipeMode mode :
       {WipeMode::kDeleteOnly, WipeMode::kZeroFill, WipeMode::kSecurityWipe}) {
    for (const bool batch : {false, true}) {
      // Gives each pair of mode and batch flag a number of its own in the failure output.
      SCOPED_TRACE(static_cast<int>(mode) * 2 + batch);
      MakeContainer("H.KLV", plain, true);
      const std::vector<uint8_t> container = ReadBytes("H.KLV");
      screen_ = {};
      EXPECT_EQ(Decipher("H.KLV", "OUT.TXT", mode, batch), 0);
      EXPECT_TRUE(ReadBytes("H.KLV") == container);
      EXPECT_TRUE(ReadBytes("OUT.TXT") == plain);
      // Exactly one note per run, and in batch mode too, where the closing message is left out.
      EXPECT_EQ(std::count(screen_.shown.begin(), screen_.shown.end(), HiSecKeptMessage().text), 1);
      EXPECT_FALSE(screen_.Showed("progress 2")) << "no wipe begun";
      // Removed so that the next round has to produce the file itself.
      std::filesystem::remove(Path("OUT.TXT"));
    }
  }
  // Enciphering in HiSec mode still disposes of its original.
  Write("A.TXT", plain);
  EXPECT_EQ(Encipher("A.TXT", "A.KLV", true, WipeMode::kDeleteOnly), EncipherEnd::kDone);
  EXPECT_FALSE(Exists("A.TXT"));
}

// Root removes what it likes: the runs then go as nobody, in a child process.
std::string AsUnprivileged(const std::function<std::string()>& body) {
  // Groups go first, then the group id, then the user id, because once setuid has given up root
  // the other two calls would be refused. The change cannot be undone, so this must run in a
  // child. A caller who is not root goes straight to body; the returned text lists problems, and
  // empty means none.
  if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) {
    return "cannot become nobody";
  }
  return body();
}

TEST_F(RunsTest, ASourceThatCannotBeDisposedOfIsAnOpenErrorBeforeAnythingIsWritten) {
  // Open to everyone, so that the unprivileged user could create output here and a refusal must
  // come from the source.
  ASSERT_EQ(chmod(directory().c_str(), 0777), 0);
  ASSERT_EQ(mkdir(Path("locked").c_str(), 0777), 0);
  Write("READONLY.TXT", Pattern(100));
  Write("locked/A.TXT", Pattern(100));
  MakeContainer("READONLY.KLV", Pattern(100), false);
  MakeContainer("locked/A.KLV", Pattern(100), false);
  MakeContainer("locked/H.KLV", Pattern(100), true);
  for (const char* name :
       {"READONLY.TXT", "READONLY.KLV", "locked/A.TXT", "locked/A.KLV", "locked/H.KLV"}) {
    // Two different obstacles: the READONLY files cannot be written themselves, while those in
    // locked/ are writable but will lie in a directory that forbids removal.
    chmod(Path(name).c_str(), name[0] == 'R' ? 0444 : 0666);
  }
  // Done after the files inside exist, because from here on an ordinary owner can create nothing
  // there.
  ASSERT_EQ(chmod(Path("locked").c_str(), 0555), 0);
  std::vector<std::string> sources = {"READONLY", "locked/A"};
  std::vector<std::string> entries = {"READONLY.KLV", "READONLY.TXT", "locked"};
  // Writable, in a writable directory, but another's in a sticky one: only root can make that.
  if (geteuid() == 0) {
    ASSERT_EQ(mkdir(Path("sticky").c_str(), 0777), 0);
    // Set by chmod because mkdir's mode is cut by the umask. In a sticky directory only root or
    // the owner of the file or of the directory may remove a file, however writable it is.
    ASSERT_EQ(chmod(Path("sticky").c_str(), 01777), 0);
    Write("sticky/A.TXT", Pattern(100));
    MakeContainer("sticky/A.KLV", Pattern(100), false);
    for (const char* name : {"sticky/A.TXT", "sticky/A.KLV"}) chmod(Path(name).c_str(), 0666);
    sources.push_back("sticky/A");
    // Added at the end, which keeps the list in sorted order, as the comparison with Entries()
    // needs.
    entries.push_back("sticky");
  }
  // The body runs in a forked child, so dropping root leaves the test process as it was. Failures
  // are gathered as text and turned into the exit status, since expectations failing in the child
  // would not count in the parent.
  EXPECT_EXIT(
      {
        const std::string problems = AsUnprivileged([&] {
          std::string problems;
          const auto expect = [&](bool ok, const std::string& what) {
            if (!ok) problems += what + "\n";
          };
          for (const WipeMode mode : {WipeMode::kDeleteOnly, WipeMode::kSecurityWipe}) {
            for (const std::string& source : sources) {
              screen_ = {};
              expect(
                  Encipher(source + ".TXT", "OUT.KLV", false, mode) == EncipherEnd::kNotStarted &&
                      screen_.shown ==
                          std::vector<std::string>{"open error " + Path(source + ".TXT")},
                  "enciphering " + source);
              screen_ = {};
              // The negation is true only for nullopt. A result of 0 is still a result and would
              // fail here.
              expect(!Decipher(source + ".KLV", "OUT.TXT", mode) &&
                         screen_.shown ==
                             std::vector<std::string>{"open error " + Path(source + ".KLV")},
                     "deciphering " + source);
              expect(Entries() == entries, "nothing written beside " + source);
            }
          }
          // Kept, they are read as ever; a HiSec container is kept anyway.
          expect(Encipher("READONLY.TXT", "OUT.KLV") == EncipherEnd::kDone, "keeping the file");
          expect(Decipher("locked/H.KLV", "OUT.TXT", WipeMode::kSecurityWipe) == 0, "HiSec");
          return problems;
        });
        fprintf(stderr, "%s", problems.c_str());
        std::_Exit(problems.empty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  // Gives the owner write permission back, without which the files inside could not be removed.
  chmod(Path("locked").c_str(), 0755);
}

TEST_F(RunsTest, AWipeCutByEscapeIsSaidAndKeepsTheSource) {
  const std::vector<uint8_t> plain = Pattern(200000);
  const RunMessage cut = MessageOf(RunNotice::kDisposalCut);
  Write("A.TXT", plain);
  // Escape strikes during the wipe, not during the enciphering, so the result is kDisposalCut and
  // not kAborted: the container is complete and only the disposal is missing.
  screen_.escape_after_bars = 0;
  EXPECT_EQ(Encipher("A.TXT", "A.KLV", false, WipeMode::kSecurityWipe), EncipherEnd::kDisposalCut);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"A.KLV", "A.TXT"}));
  EXPECT_EQ(screen_.messages.at(0), cut);
  EXPECT_EQ(screen_.messages.at(1), EncipherDoneMessage());

  // Cleared away so that the decipher run can recreate it under its stored name, and the check of
  // its bytes is about a new file.
  std::filesystem::remove(Path("A.TXT"));
  screen_ = {};
  screen_.escape_after_bars = 0;
  EXPECT_EQ(Decipher("A.KLV", "", WipeMode::kZeroFill, true), kRunDisposalCut);
  EXPECT_TRUE(ReadBytes("A.TXT") == plain);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"A.KLV", "A.TXT"}));
  // Batch mode drops the closing message, but the cut wipe is still announced.
  EXPECT_EQ(screen_.messages, std::vector<RunMessage>{cut});
}

// kelvopro never overwrites a file that other names share: the container is written, the
// original stays whole under both names, and a box says why.
TEST_F(RunsTest, AHardLinkedOriginalIsKeptAndTheBoxSaysWhy) {
  const std::vector<uint8_t> plain = Pattern(1000);
  Write("A.TXT", plain);
  // Both names lead to the same data on disk, so overwriting A.TXT would destroy B.TXT too.
  std::filesystem::create_hard_link(Path("A.TXT"), Path("B.TXT"));
  // The result code is the same as for a wipe cut by Escape. Only the message tells the two apart.
  EXPECT_EQ(Encipher("A.TXT", "A.KLV", false, WipeMode::kSecurityWipe), EncipherEnd::kDisposalCut);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"A.KLV", "A.TXT", "B.TXT"}));
  EXPECT_TRUE(ReadBytes("B.TXT") == plain);
  EXPECT_EQ(screen_.messages.at(0), MessageOf(RunNotice::kSourceLinked));
  EXPECT_NE(screen_.messages.at(0).text.find("harte Links"), std::string::npos);
}

}  // namespace
}  // namespace kelvo::testing
