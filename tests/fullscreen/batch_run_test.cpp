// The start-up's last steps: the command line's presets in the main window, the password of -p,
// and the batch run's exit codes.

#include <signal.h>
#include <sys/resource.h>

#include "fullscreen/runs/run_messages.h"
#include "fullscreen/batch_run.h"
#include "fullscreen/app_run_screen.h"
#include "fullscreen/command_line.h"
#include "fullscreen/exit_codes.h"
#include "tests/container/container_test_support.h"
#include "tests/fullscreen/app_fixture.h"
#include "tests/support/scratch_directory.h"

namespace kelvo {
namespace {

// Keys typed ahead feed the progress bar; here it sees only the first `typed_ahead` keys, so
// the answers for the boxes after it stay for them.
class TypedAheadInput : public ScriptedInput {
 public:
  bool KeyWaiting() override { return typed_ahead > 0 && ScriptedInput::KeyWaiting(); }
  Key ReadKey() override {
    if (typed_ahead > 0) --typed_ahead;
    return ScriptedInput::ReadKey();
  }
  int typed_ahead = 0;
};

class BatchRunTest : public AppTest, protected testing::ScratchDirectory {
 protected:
  BatchRunTest() : ScratchDirectory("kelvo-batch") {}

  // The application as the command line starts it; the words as the shell passes them.
  void StartWith(const std::vector<std::string>& words, InputAdapter* input = nullptr) {
    const std::vector<std::string_view> views(words.begin(), words.end());
    CommandLine parsed = ParseCommandLine(views);
    ASSERT_EQ(parsed.end, CommandLine::End::kStart) << parsed.line;
    app_.reset();
    app_ = std::make_unique<TCipherApp>(display_, input ? *input : input_, std::move(parsed.options),
                                        BlockBuffer(new uint8_t[kBlockBufferSize]),
                                        BlockBuffer(new uint8_t[kBlockBufferSize]));
  }
  // -u and -v in the scratch directory, then `more`.
  void StartBatch(const std::string& original, const std::string& enciphered,
                  std::vector<std::string> more) {
    more.insert(more.begin(), {"-u" + Path(original), "-v" + Path(enciphered)});
    StartWith(more);
  }

  const std::vector<uint8_t> plain_ = {'B', 'r', 'i', 'e', 'f', 0, 0xFF, '\n'};
};

TEST_F(BatchRunTest, CommandLinePresetsTheMainWindow) {
  StartWith({"-ubrief.txt", "-v*.klv", "-e*.txt", "-xs", "-hs", "-p" + std::string(200, 'p'),
             "-b/usr/bin/less"});
  EXPECT_EQ(app_->views().OriginalNameLine->text(), "brief.txt");
  EXPECT_EQ(app_->views().EncipheredNameLine->text(), "brief.klv");
  EXPECT_EQ(app_->views().DecipheredNameLine->text(), "brief.txt");
  EXPECT_EQ(app_->views().DeleteBox->value, 1);
  EXPECT_EQ(app_->views().WipeModeButtons->value, 2);
  EXPECT_EQ(app_->views().HiSecBox->value, 1);
  EXPECT_EQ(app_->options().Settings.ViewerName, "/usr/bin/less");
  EXPECT_FALSE(app_->session().Key) << "the key schedule comes with the end of the start-up";
  EXPECT_FALSE(Run());
  EXPECT_TRUE(ScreenShows("brief.klv"));
}

TEST_F(BatchRunTest, LongNamesFillTheLinesWhole) {
  const std::string name = std::string(100, 'a') + "/" + std::string(100, 'b');
  StartWith({"-u" + name});
  EXPECT_EQ(app_->views().OriginalNameLine->text(), name);
}

TEST_F(BatchRunTest, CommandLinePasswordKeysInteractiveMode) {
  Write("A.TXT", plain_);
  StartBatch("A.TXT", "A.KLV", {"-pGeheim 1"});
  Press(kbAltV);
  EXPECT_THROW(app_->RunToEnd(), ScriptExhausted);
  ASSERT_TRUE(app_->session().Key);
  EXPECT_TRUE(app_->options().Settings.CommandLinePassword.empty())
      << "the password is cleared once used";
  EXPECT_TRUE(ScreenShows("         Codierung beendet."));
  EXPECT_TRUE(ReadBytes("A.KLV") ==
              testing::ModelContainer<X87Arithmetic>("Geheim 1", false, "A.TXT", plain_));
}

// The bytes the command line read are the ones the key schedule gets: none is copied on the way.
TEST_F(BatchRunTest, CommandLinePasswordIsMovedNotCopied) {
  const std::vector<std::string_view> words = {"-pGeheim"};
  CommandLine parsed = ParseCommandLine(words);
  const uint8_t* const bytes = parsed.options.CommandLinePassword.data();
  Start(std::move(parsed.options));
  EXPECT_EQ(app_->options().Settings.CommandLinePassword.data(), bytes);
}

TEST_F(BatchRunTest, RefusedCommandLinePasswordIsSaidInInteractiveMode) {
  StartWith({"-p" + std::string(256, 'x')});
  EXPECT_THROW(app_->RunToEnd(), ScriptExhausted);
  EXPECT_TRUE(ScreenShows("   verwendbar !"));
  EXPECT_FALSE(app_->session().Key);
}

TEST_F(BatchRunTest, EncipheringSucceedsSilently) {
  Write("A.TXT", plain_);
  StartBatch("A.TXT", "A.KLV", {"-pGeheim", "-c", "-hs", "-x"});
  EXPECT_EQ(app_->RunToEnd(), 0);
  EXPECT_FALSE(ScreenShows("Codierung beendet.")) << "no completion message in batch mode";
  EXPECT_TRUE(ReadBytes("A.KLV") ==
              testing::ModelContainer<X87Arithmetic>("Geheim", true, "A.TXT", plain_));
  EXPECT_FALSE(Exists("A.TXT"));
}

TEST_F(BatchRunTest, DecipheringSucceeds) {
  Write("A.KLV", testing::ModelContainer<X87Arithmetic>("Geheim", false, "A.TXT", plain_));
  StartBatch("X.TXT", "A.KLV", {"-pGeheim", "-d"});
  EXPECT_EQ(app_->RunToEnd(), 0);
  EXPECT_TRUE(ReadBytes("A.TXT") == plain_);
}

TEST_F(BatchRunTest, FailedRunShowsItsBoxThenExitsWithItsCode) {
  std::vector<uint8_t> changed =
      testing::ModelContainer<X87Arithmetic>("Geheim", false, "A.TXT", plain_);
  changed[20] ^= 0x01;
  Write("CHANGED.KLV", changed);
  Write("RIGHT.KLV", testing::ModelContainer<X87Arithmetic>("Geheim", false, "A.TXT", plain_));
  Write("BIG.TXT", std::vector<uint8_t>(200000, 'a'));
  const std::string kOpenError =
      "Fehler beim \x99"
      "ffnen der Datei";
  struct Case {
    std::vector<std::string> words;
    std::vector<uint16_t> keys;  // typed before the start
    std::string box, button;     // the box the run waits in, and the button that answers it
    int exit_code;
  } cases[] = {
      {{"-u" + Path("MISSING.TXT"), "-pGeheim", "-c"},
       {},
       kOpenError,
       "Weiter",
       kRunFailedExitCode},
      {{"-v" + Path("MISSING.KLV"), "-pGeheim", "-d"},
       {},
       kOpenError,
       "Weiter",
       kRunFailedExitCode},
      // ESC waiting when the progress bar draws its first cell abandons the run.
      {{"-u" + Path("BIG.TXT"), "-v" + Path("BIG.KLV"), "-pGeheim", "-c"},
       {kbEsc},
       "Codierung abgebrochen.",
       "Weiter",
       kRunFailedExitCode},
      {{"-v" + Path("RIGHT.KLV"), "-e" + Path("OUT.TXT"), "-pFalsch", "-d"},
       {},
       "Das Pa\xE1wort ist falsch !",
       "Abbruch",
       kWrongPasswordExitCode},
      {{"-v" + Path("CHANGED.KLV"), "-e" + Path("OUT.TXT"), "-pGeheim", "-d"},
       {},
       "NICHT im Originalzustand !",
       "Nein",
       kChangedContainerExitCode},
      // The key schedule takes at most 255 bytes.
      {{"-p" + std::string(256, 'x'), "-c"}, {}, "nicht", "Weiter", kUnusablePasswordExitCode},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words[0] + " " + c.words.back());
    StartWith(c.words);
    for (uint16_t key : c.keys) Press(key);
    EXPECT_THROW(app_->RunToEnd(), ScriptExhausted);
    EXPECT_TRUE(ScreenShows(c.box));
    int column = 0, row = 1;
    for (; row <= kScreenRows; ++row) {
      const size_t at = Row(row).find(" " + c.button + " ");
      if (at != std::string::npos) {
        column = static_cast<int>(at) + 2;
        break;
      }
    }
    EXPECT_NE(column, 0) << "no button " << c.button;
    TypedAheadInput input;
    for (uint16_t key : c.keys)
      input.Press(Key{static_cast<uint8_t>(key & 0xFF), static_cast<uint8_t>(key >> 8)});
    input.typed_ahead = static_cast<int>(c.keys.size());
    input.Click(column, row);
    StartWith(c.words, &input);
    try {
      EXPECT_EQ(app_->RunToEnd(), c.exit_code);
    } catch (const ScriptExhausted&) {
      ADD_FAILURE() << "still waiting";
    }
    app_.reset();  // before its input goes
  }
  EXPECT_FALSE(Exists("BIG.KLV"));
}

// A disposal the batch run was asked for that does not complete exits 6, as a cut one does, and
// its box is kept for standard error: here a file-size limit lets the container be written but
// refuses the wipe's padding, after the original's own bytes were overwritten.
TEST_F(BatchRunTest, ADisposalThatFallsShortExitsWithTheRunsFailure) {
  Write("A.TXT", std::vector<uint8_t>(10000, 'a'));  // its container has 10023 bytes, its wipe 16384
  const auto run = [this] {
    signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead
    const rlimit limit{12000, 12000};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(1);
    TypedAheadInput input;
    input.Type("\r");  // for the box
    StartWith({"-u" + Path("A.TXT"), "-v" + Path("A.KLV"), "-pGeheim", "-c", "-xs"}, &input);
    const int exit_code = app_->RunToEnd();
    const std::vector<std::string> box = {
        BoxTextLine(MessageOf(RunNotice::kDisposalIncomplete).text)};
    _exit(app_->session().BatchNotes == box ? exit_code : 2);
  };
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(kRunFailedExitCode), "");
  EXPECT_FALSE(Exists("A.TXT"));
  EXPECT_TRUE(ReadBytes("A.KLV") == testing::ModelContainer<X87Arithmetic>(
                                         "Geheim", false, "A.TXT", std::vector<uint8_t>(10000, 'a')));
}

TEST_F(BatchRunTest, PasswordEntryComesUntilAcceptedOrEscape) {
  Write("A.TXT", plain_);
  StartBatch("A.TXT", "A.KLV", {"-p\"\"", "-c"});
  input_.Type("\r");            // empty: asked again
  input_.Type("eins\rzwei\r");  // no match: a box, then asked again
  Press(kbEnter);
  input_.Type("drei\rdrei\r");
  EXPECT_EQ(app_->RunToEnd(), 0);
  EXPECT_TRUE(ReadBytes("A.KLV") ==
              testing::ModelContainer<X87Arithmetic>("drei", false, "A.TXT", plain_));

  for (const std::string& typed : {std::string("\x1b"), std::string("vier\r\x1b")}) {
    StartBatch("A.TXT", "B.KLV", {"-c"});
    input_.Type(typed);
    EXPECT_EQ(app_->RunToEnd(), kNoPasswordExitCode);
  }
  EXPECT_FALSE(Exists("B.KLV"));
}

TEST_F(BatchRunTest, TheBoxesOfABatchRunAreKeptForStandardError) {
  Write("H.KLV", testing::ModelContainer<X87Arithmetic>("Geheim", true, "A.TXT", plain_));
  Write("A.KLV", testing::ModelContainer<X87Arithmetic>("Geheim", false, "A.TXT", plain_));
  const struct {
    std::vector<std::string> words;
    int exit_code;
    std::vector<std::string> notes;
  } cases[] = {
      {{"-u" + Path("MISSING.TXT"), "-pGeheim", "-c"},
       kRunFailedExitCode,
       {"Fehler beim \x99" "ffnen der Datei \"" + Path("MISSING.TXT") + "\""}},
      // Asked to delete a HiSec container, the run keeps it and says so.
      {{"-v" + Path("H.KLV"), "-e" + Path("H.TXT"), "-pGeheim", "-d", "-x"},
       0,
       {BoxTextLine(HiSecKeptMessage().text)}},
      {{"-v" + Path("A.KLV"), "-e" + Path("A.TXT"), "-pGeheim", "-d"}, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words[0]);
    TypedAheadInput input;  // none typed ahead: the Enter is for the box the run waits in
    input.Type("\r");
    StartWith(c.words, &input);
    EXPECT_EQ(app_->RunToEnd(), c.exit_code);
    EXPECT_EQ(app_->session().BatchNotes, c.notes);
    app_.reset();  // before its input goes
  }
  EXPECT_TRUE(Exists("H.KLV"));
  EXPECT_TRUE(ReadBytes("H.TXT") == plain_);

  // In interactive mode the boxes are all there is.
  Start({});
  input_.Type("\r");
  AppRunScreen(*app_).OpenErrorMessage("X");
  EXPECT_TRUE(app_->session().BatchNotes.empty());
}

TEST(BoxTextLineTest, BreaksAndBlanksBecomeOneBlank) {
  const std::pair<std::string, std::string> cases[] = {
      {"       Codierung abgebrochen.", "Codierung abgebrochen."},
      {"  Ausgangs- und Zielnamen d\x81rfen\r        nicht gleich sein !",
       "Ausgangs- und Zielnamen d\x81rfen nicht gleich sein !"},
      {NotAuthenticMessage().text,
       "Die verschl\x81sselte Datei befindet sich NICHT im Originalzustand ! Soll die (nicht "
       "authentische) entschl\x81sselte Datei gel\x94scht werden ?"},
      {"Hochsicherheits-\rModus\r\r", "Hochsicherheits- Modus"},
      {"", ""},
  };
  for (const auto& [text, line] : cases) EXPECT_EQ(BoxTextLine(text), line) << text;
}

}  // namespace
}  // namespace kelvo
