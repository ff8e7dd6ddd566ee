// The enciphering and deciphering runs on real files: the containers they write, what they
// leave on disk, and what they say.

#include <signal.h>
#include <sys/resource.h>

#include <chrono>

#include "tests/textmenu/menu_runs_test_support.h"

namespace kelvo::testing {
namespace {

// Drives the encipher and decipher runs with scripted keys on real files in a scratch directory,
// then checks the bytes on disk, the rows and colours of the memory screen, and the progress
// count. Encipher and Decipher return when the keys run out, so a run that asks for one key more
// stops there and its screen can be read in that state. Expected containers come from Model, which
// computes them apart from the runs. Build makes new menu state, file names included, so names are
// set after it; between two Builds the state carries over from run to run.
TEST_F(MenuRunsTest, EncipherWritesTheContainerOfTheFormat) {
  struct Case {
    const BuildVariant* variant;
    const char* password;  // UTF-8 as typed
    // The password as the format sees it. Typed keys arrive as CP437 bytes, so "ü" is the single
    // byte 0x81, and the hex escape ends there because 'l' is no hex digit.
    const char* cp437_password;
    // German builds take j or n, English ones y or n. In "yj" and "jy" the first key belongs to
    // the other language and is passed over, and the accepted key is echoed as a capital however
    // it was typed.
    const char* answers;  // keys at the high-security question
    char echoed;
    bool hisec;
    int progress_steps;  // 753 bytes
    // Bytes counted since the last step. The German builds step every 256 bytes, so 753 gives 2
    // steps and 241 left over; the English ones step every 251, so 753 gives exactly 3 and the
    // count is back at 0.
    int progress_counter;
  };
  const Case cases[] = {
      {&kKelvode, "Kelvo", "Kelvo", "yj", 'J', true, 2, 753 - 512},
      {&kKelvode, "Müller", "M\x81ller", "n", 'N', false, 2, 753 - 512},
      {&kKelvoen, "Kelvo", "Kelvo", "jy", 'Y', true, 3, 0},
      {&kKelvoen, "Kelvo", "Kelvo", "N", 'N', false, 3, 0},
      {&kKelvode87, "Kelvo", "Kelvo", "cJ", 'J', true, 2, 753 - 512},
      {&kKelvoen87, "Müller", "M\x81ller", "xn", 'N', false, 3, 0},
  };
  const std::string plain = Plain(753);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.variant->program_name) + " " + c.answers);
    Build(*c.variant);
    Write("KELVOED!.TXT", plain);
    Encipher(std::string(c.password) + "\r" + c.answers);
    // The default container name differs between builds, KELVO_OC.KLV for kelvode and KELVOED!.KLV
    // for kelvode87, so it is taken from the state Build has just made.
    const std::string& container = names().EncipheredName;
    EXPECT_EQ(Read(container),
              Model(c.variant->environment, c.cp437_password, c.hisec, "KELVOED!.TXT", plain));
    EXPECT_EQ(Row(13),
              kMargin + Cp437ToUtf8(c.variant->edition.messages.MsgHiSecQuestion) + c.echoed);
    EXPECT_EQ(menu().progress.ProgressPosition(), c.progress_steps);
    EXPECT_EQ(menu().progress.ProgressCounter(), c.progress_counter);
    // Without this a later pass could read a container left by an earlier one and hide a run that
    // wrote nothing.
    fs::remove(container);
  }
}

TEST_F(MenuRunsTest, EncipherScreen) {
  Write("KELVOED!.TXT", "plain");
  Encipher("Kelvo\rn");
  EXPECT_EQ(Row(9), kMargin + "Verschlüsselung von KELVOED!.TXT,");
  EXPECT_EQ(Row(10), kMargin + "Zieldatei ist       KELVO_OC.KLV.");
  EXPECT_EQ(Row(12), kMargin + "Passwort(<Enter> für Abbruch) :  *****");
  EXPECT_EQ(Row(15), kMargin + "Chiffriere");
  // The columns follow from the text: the line starts at 15, "Verschlüsselung von " takes 20
  // columns, so the file name begins at 35, and its 12 characters put the comma at 47.
  EXPECT_EQ(Foreground(15, 9), kCyan);
  EXPECT_EQ(Foreground(35, 9), kLightGreen);
  EXPECT_EQ(Foreground(47, 9), kCyan);
  EXPECT_EQ(Foreground(15, 12), kLightRed);
  // The password prompt is 33 characters long with its two closing blanks, so the first asterisk
  // stands at 15 + 33 = 48.
  EXPECT_EQ(Foreground(48, 12), kWhite);
  EXPECT_EQ(Foreground(15, 13), kWhite);
  EXPECT_EQ(Foreground(15, 15), kCyan);
  EXPECT_EQ(RowWith("!!"), 0);  // no message: the menu follows at once
}

// The run reads no key at its end: what the terminal shows then was shown while it ran.
TEST_F(MenuRunsTest, ALongRunIsShownWhileItGoesOn) {
  // The clock handed to the progress moves on 60 ms at each reading, so time passes for the
  // display without any real waiting.
  std::chrono::steady_clock::time_point now{};
  menu().progress = MenuProgress(menu().edition().ProgressPeriod,
                                 [&now] { return now += std::chrono::milliseconds(60); });
  Write("KELVOED!.TXT", Plain(3 * 65536));
  Encipher("Kelvo\rn");
  // This looks at display_, what the terminal was given, and not at the console's own screen that
  // Row reads. Only here would a missing refresh show.
  const CellScreen& shown = display_.screen();
  EXPECT_EQ(WithoutTrailingBlanks(Cp437ToUtf8(shown.RowText(13))),
            kMargin + "Hochsicherheitsmodus (j/n) ? N");
  EXPECT_EQ(WithoutTrailingBlanks(Cp437ToUtf8(shown.RowText(15))), kMargin + "Chiffriere");
  EXPECT_EQ(display_.cursor_row(), 15);
  EXPECT_EQ(display_.cursor_column(), 29 + menu().progress.ProgressPosition());  // behind the step
}

TEST_F(MenuRunsTest, RoundTripRestoresTheFileBesideTheContainer) {
  fs::create_directory("in");
  fs::create_directory("out");
  // 0 and 1 stay below the 256 bytes of a progress step even with both runs added together, while
  // 70000 takes many steps and is longer than 65536.
  for (const size_t length : {size_t{0}, size_t{1}, size_t{70000}}) {
    for (const char* answer : {"j", "n"}) {
      SCOPED_TRACE(std::to_string(length) + answer);
      const std::string plain = Plain(length);
      Write("in/A.B", plain);
      names().OriginalName = "in/A.B";
      names().EncipheredName = "out/A.KLV";
      Encipher(std::string("Kelvo\r") + answer);
      // The container adds a fixed number of bytes whatever the length of the plain text, 17 in
      // high-security mode and 23 without it, so an empty file still gives a container that can be
      // opened.
      EXPECT_EQ(Read("out/A.KLV").size(), length + (*answer == 'j' ? 17 : 23));

      Decipher("Kelvo\r");
      // The folder "in/" is not restored: the output goes to the container's folder. The name kept
      // in the state is filled up with blanks to 12 characters after the folder, but the file on
      // disk has none of them.
      EXPECT_EQ(names().DecipheredName, "out/A.B         ");
      EXPECT_EQ(Read("out/A.B"), plain);
      // The cut at column 27 keeps the progress display further right out of the comparison.
      EXPECT_EQ(Row(15, 1, 27), kMargin + "Dechiffriere");
      // Two rows below the cursor: below the working line, or below the progress cursor once
      // that has moved.
      const int result_row = length < 256 ? 18 : 17;
      EXPECT_EQ(Row(result_row), "         Entschlüsselung beendet.");
      EXPECT_EQ(Foreground(10, result_row), kLightMagenta);
      EXPECT_EQ(Row(result_row + 2), "         Zur Fortsetzung Taste drücken.");
      // The next pass must find its output newly written, not the file of this one.
      fs::remove("out/A.B");
    }
  }
}

TEST_F(MenuRunsTest, WrongPasswordCreatesNothingAndKeepsAnExistingFile) {
  WriteContainer("KELVO_OC.KLV", Plain(100));
  Write("KELVOED!.TXT", "the file as it was");
  // The listing is compared as well as the old file's content, so a leftover temporary file fails
  // the test too.
  const std::vector<std::string> before = Entries();
  Decipher("falsch\r");
  EXPECT_EQ(Row(18), "         Das eingegebene Paßwort ist falsch !");
  EXPECT_EQ(Read("KELVOED!.TXT"), "the file as it was");
  EXPECT_EQ(Entries(), before);
}

TEST_F(MenuRunsTest, ChangedContainerIsReportedAndItsOutputKept) {
  std::string container =
      Model(ArithmeticEnvironment::kSoftware, "Kelvo", false, "KELVOED!.TXT", Plain(100));
  // In a container without high security, plain byte 50 lies at offset 19 + 50 = 69. One flipped
  // bit there leaves the header and the password check intact.
  container[19 + 50] ^= 0x01;
  Write("KELVO_OC.KLV", container);
  Decipher("Kelvo\r");
  EXPECT_EQ(Row(18), "     Die verschlüsselte Datei ist verändert worden !");
  const std::string output = Read("KELVOED!.TXT");
  ASSERT_EQ(output.size(), 100u);
  // Bytes 0 to 49 come before the changed one and are deciphered correctly. The damaged output is
  // kept at its full length, so the user can still save what is readable.
  EXPECT_EQ(output.substr(0, 50), Plain(100).substr(0, 50));
  EXPECT_NE(output, Plain(100));
}

TEST_F(MenuRunsTest, ContainersOfAnotherProcessorFamilyOpenOnEveryX87Arithmetic) {
  const std::vector<uint8_t> plain = AllByteValues(300);
  Write("INTEL.KLV", Text(IntelTangentContainer(plain, "KELVOED!.TXT")));
  for (const X87Implementation x87 : X87ImplementationsHere()) {
    // Holds one x87 arithmetic for the length of the pass. It comes before Build so that the state
    // and the run both fall under it.
    ScopedX87 chosen(x87);
    Build(kKelvode87);
    names().EncipheredName = "INTEL.KLV";
    // No key follows the password: if the environment warning came up, the script would end at its
    // question and there would be no output to compare.
    Decipher(kIntelTangentPassword + "\r");
    EXPECT_EQ(Read("KELVOED!.TXT"), Text(plain));
    fs::remove("KELVOED!.TXT");
  }
}

// kelvode and kelvoen share their arithmetic; the coprocessor builds have another.
TEST_F(MenuRunsTest, ContainersOfTheSameEnvironmentNeedNoWarning) {
  const std::string plain = Plain(300);
  Build(kKelvode);
  Write("KELVOED!.TXT", plain);
  names().EncipheredName = "shared.klv";
  Encipher("Kelvo\rn");
  fs::remove("KELVOED!.TXT");

  Build(kKelvoen);
  // Build has replaced the names along with the rest of the state, so the shared container name
  // has to be set a second time.
  names().EncipheredName = "shared.klv";
  Decipher("Kelvo\r");
  EXPECT_EQ(RowWith("Warning"), 0);
  // 300 bytes are more than the 251 of an English step, so the progress cursor has moved and the
  // message stands in row 17 instead of 18.
  EXPECT_EQ(Row(17), "               Encoding finished.");
  EXPECT_EQ(Read("KELVOED!.TXT"), plain);
}

TEST_F(MenuRunsTest, OtherEnvironmentWarnsBeforeAnythingIsCreated) {
  Write("KELVOED!.TXT", "x");
  Build(kKelvode87);
  Encipher("Kelvo\rn");
  // With the plain file gone, any output that a decipher run creates under that name shows up as a
  // new entry.
  fs::remove("KELVOED!.TXT");
  fs::rename("KELVOED!.KLV", "x87.klv");
  WriteContainer("soft.klv", "soft");

  struct Case {
    const BuildVariant* variant;
    const char* container;
    std::vector<std::string> warning;  // rows 19 to 24
  };
  const Case cases[] = {
      {&kKelvode,
       "x87.klv",
       {std::string(9, ' ') + "Achtung : Datei wurde mit anderer Umgebung verschlüsselt !!", "",
        "          verschlüsselte Datei : Version 2.1, mit 80387 - Prozessor",
        "          aktuelle Umgebung    : Version 2.1, kein math. Co-Prozessor", "",
        "              (A)bbrechen oder trotzdem (f)ortfahren ?"}},
      {&kKelvoen87,
       "soft.klv",
       {std::string(9, ' ') + "Warning : File was created in a different environment  !!", "",
        "          crypted file         : version 2.1, no numeric Coprocessor",
        "          current environment  : version 2.1, with 80387 processor", "",
        "             (A)bort or (c)ontinue anyway ?"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variant->program_name);
    Build(*c.variant);
    names().EncipheredName = c.container;
    // Taken once for both runs below: neither the one left standing at the question nor the
    // aborted one may add a file.
    const std::vector<std::string> before = Entries();
    Decipher("Kelvo\r");
    for (int row = 19; row <= 24; ++row) EXPECT_EQ(Row(row), c.warning[row - 19]) << row;
    EXPECT_EQ(Foreground(10, 19), kLightMagenta);

    // The other build's continue key is ignored, then abort: nothing is left behind, the
    // warning rows are blank.
    Decipher(std::string("Kelvo\r") +
             (c.variant->edition.language == Language::kGerman ? "c" : "f") + "a");
    for (int row = 19; row <= 24; ++row) EXPECT_EQ(Row(row), "") << row;
    EXPECT_EQ(Entries(), before);
    // Both answers were read, so the first key did not end the run and leave the 'a' in the queue.
    EXPECT_FALSE(keys_.KeyWaiting());
  }
}

TEST_F(MenuRunsTest, ContinuingInAnotherEnvironmentUsesTheOwnArithmetic) {
  // The password is right, but the software builds compute something else from it than the x87
  // did. That they call it wrong after the user goes on shows that they kept to their own
  // arithmetic.
  WriteContainer("x87.klv", Plain(50), "KELVOED!.TXT", false, ArithmeticEnvironment::kX87);
  struct Case {
    const BuildVariant* variant;
    const char* keys;
  };
  // 'F' is the German key for going on, here as a capital. The English build passes over 'f' and
  // goes on at 'c'.
  for (const Case& c : {Case{&kKelvode, "Kelvo\rF"}, Case{&kKelvoen, "Kelvo\rfc"}}) {
    SCOPED_TRACE(c.variant->program_name);
    Build(*c.variant);
    names().EncipheredName = "x87.klv";
    // The last key answers the wait after the message, so the run ends by itself and the queue is
    // empty.
    Decipher(std::string(c.keys) + "x");
    EXPECT_FALSE(keys_.KeyWaiting());
    // Rows 19 to 24 were blanked, then the two line ends and the message scroll the screen.
    EXPECT_NE(RowWith(Cp437ToUtf8(c.variant->edition.messages.MsgWrongPassword)), 0);
    EXPECT_EQ(Row(25), Cp437ToUtf8(c.variant->edition.messages.MsgPressKey));
    EXPECT_FALSE(fs::exists("KELVOED!.TXT"));
  }
}

TEST_F(MenuRunsTest, NotAContainerWarnsAndAbortLeavesNothing) {
  Write("KELVO_OC.KLV", "Dies ist kein Container");  // 'D' is this program's code 0x44
  const std::vector<std::string> before = Entries();
  Decipher("Kelvo\r");
  // There are no version lines between the warning and the question here, unlike in the warning
  // about another environment.
  EXPECT_EQ(Row(20), std::string(9, ' ') + "Achtung : Datei scheint kein Kelvo! - File zu sein !!");
  EXPECT_EQ(Row(21), "");
  EXPECT_EQ(Row(22), "              (A)bbrechen oder trotzdem (f)ortfahren ?");
  EXPECT_EQ(Foreground(10, 20), kLightMagenta);
  Decipher("Kelvo\rA");
  EXPECT_EQ(Row(20), "");
  EXPECT_EQ(Entries(), before);
}

// Our own messages stand at column 15 of row 20, light magenta, and wait for a key.
TEST_F(MenuRunsTest, RunsThatWouldEmptyTheirOwnSourceAreRefused) {
  Write("same.txt", "precious");
  names().OriginalName = "same.txt";
  // The same file spelled in another way, which a plain comparison of the two names would not
  // notice.
  names().EncipheredName = "./same.txt";
  Encipher("Kelvo\rn");
  EXPECT_EQ(Row(20), kMargin + "Quelldatei und Zieldatei sind dieselbe Datei !!!");
  EXPECT_EQ(Foreground(15, 20), kLightMagenta);
  EXPECT_EQ(Read("same.txt"), "precious");

  // The container carries its own file name as the stored name, so deciphering it would write over
  // the file being read.
  const std::string container =
      Model(ArithmeticEnvironment::kSoftware, "Kelvo", false, "SELF.KLV", "data");
  Write("SELF.KLV", container);
  names().EncipheredName = "SELF.KLV";
  const std::vector<std::string> before = Entries();
  Decipher("Kelvo\r");
  EXPECT_EQ(Row(20), kMargin + "Quelldatei und Zieldatei sind dieselbe Datei !!!");
  EXPECT_EQ(Read("SELF.KLV"), container);
  EXPECT_EQ(Entries(), before);
}

// Files may grow to `limit` bytes while it lives: a larger write fails with EFBIG, even for
// root, which is how these tests meet a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t limit) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    // By default this signal ends the process; ignored, it lets the write return its error to the
    // run.
    signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The hard limit stays, because a process without privileges
    // could not raise it again in the destructor.
    const rlimit limited{limit, saved_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    // The limit is lifted before the signal gets its default action back, so no write in between
    // can end the process.
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, SIG_DFL);
  }

 private:
  rlimit saved_{};
};

TEST_F(MenuRunsTest, WriteFailuresLeaveNoPartialOutputAndKeepTheOldFile) {
  const std::string plain = Plain(70000);
  Write("KELVOED!.TXT", plain);
  Write("KELVO_OC.KLV", "the container as it was");
  std::vector<std::string> before = Entries();
  {
    // The block ends the limit right after the run. The 70000 bytes of the next container could
    // not be written under it.
    const FileSizeLimit limit(4096);
    Encipher("Kelvo\rn");
  }
  EXPECT_EQ(Row(20), kMargin + "Fehler beim Lesen oder Schreiben der Dateien !!!");
  EXPECT_EQ(Read("KELVO_OC.KLV"), "the container as it was");
  EXPECT_EQ(Entries(), before);

  WriteContainer("KELVO_OC.KLV", plain);
  Write("KELVOED!.TXT", "the file as it was");
  before = Entries();
  {
    const FileSizeLimit limit(4096);
    Decipher("Kelvo\r");
  }
  EXPECT_EQ(Row(20), kMargin + "Fehler beim Lesen oder Schreiben der Dateien !!!");
  EXPECT_EQ(Read("KELVOED!.TXT"), "the file as it was");
  EXPECT_EQ(Entries(), before);
}

TEST_F(MenuRunsTest, OpenErrors) {
  fs::create_directory("DIR.D");
  struct Case {
    const BuildVariant* variant;
    const char* original;
    const char* enciphered;
    bool decipher;
    int column;
    const char* message;
  };
  const Case cases[] = {
      {&kKelvode, "", "KELVO_OC.KLV", false, 26, "Fehler beim Öffnen der Dateien !!!"},
      {&kKelvode, "KELVOED!.TXT", "", false, 26, "Fehler beim Öffnen der Dateien !!!"},
      {&kKelvode, "DIR.D", "X.KLV", false, 26, "Fehler beim Öffnen der Dateien !!!"},
      {&kKelvode, "KELVOED!.TXT", "missing/X.KLV", false, 26, "Fehler beim Öffnen der Dateien !!!"},
      {&kKelvoen, "", "KELVO_WO.KLV", false, 26, "Error opening one of the files !"},
      {&kKelvode, "", "", true, 23, "Fehler beim Öffnen der Originaldatei !!!"},
      {&kKelvode, "", "EMPTY.KLV", true, 23, "Fehler beim Öffnen der Originaldatei !!!"},
      {&kKelvode, "", "NONE.KLV", true, 23, "Fehler beim Öffnen der Originaldatei !!!"},
      {&kKelvoen, "", "EMPTY.KLV", true, 26, "Error opening the input file !!!"},
      {&kKelvode, "", "TARGET.KLV", true, 26, "Fehler beim Öffnen der Zieldatei !!!"},
  };
  Write("KELVOED!.TXT", "plain");
  // An empty container gets the same message as one that does not exist.
  Write("EMPTY.KLV", "");
  WriteContainer("TARGET.KLV", "plain", "DIR.D");  // the target is a directory
  const std::vector<std::string> before = Entries();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.original) + " -> " + c.enciphered);
    Build(*c.variant);
    names().OriginalName = c.original;
    names().EncipheredName = c.enciphered;
    if (c.decipher) {
      Decipher("Kelvo\r");
    } else {
      Encipher("Kelvo\rn");
    }
    EXPECT_EQ(Row(20, c.column), c.message);
    // Together with the line above this pins the exact starting column: nothing may stand to the
    // left of the message.
    EXPECT_EQ(Row(20, 1, c.column - 1), "");
    EXPECT_EQ(Foreground(c.column, 20), kLightMagenta);
    // A run that opens only one of its two files must not leave the other behind: with an empty
    // original name, for instance, no KELVO_OC.KLV may appear.
    EXPECT_EQ(Entries(), before);
  }
}

TEST_F(MenuRunsTest, AnEmptyPasswordEndsTheRunAtOnce) {
  Write("KELVOED!.TXT", "plain");
  WriteContainer("KELVO_OC.KLV", "plain");
  const std::vector<std::string> before = Entries();
  // The menu takes 3 and 4 without Enter, so each "\r" is an empty password. RunProgram gives
  // false because the keys run out back at the menu, not through choice 0.
  Type("3\r4\r");
  EXPECT_FALSE(RunProgram());
  EXPECT_EQ(Entries(), before);
  EXPECT_EQ(Read("KELVO_OC.KLV"),
            Model(ArithmeticEnvironment::kSoftware, "Kelvo", false, "KELVOED!.TXT", "plain"));
  EXPECT_EQ(Row(24), "  Auswahl (Nummer des Menüpunkts) :");
}

TEST_F(MenuRunsTest, DecipheringGoesOnWithTheProgressOfTheRunBefore) {
  Write("KELVOED!.TXT", Plain(300));
  Encipher("Kelvo\rn");
  EXPECT_EQ(menu().progress.ProgressPosition(), 1);
  EXPECT_EQ(menu().progress.ProgressCounter(), 44);
  Decipher("Kelvo\r");
  EXPECT_EQ(menu().progress.ProgressPosition(), 2);
  // The count goes on from 44: 44 + 300 = 344 makes one more step of 256 and leaves 88.
  EXPECT_EQ(menu().progress.ProgressCounter(), 88);
  Encipher("Kelvo\rn");
  // Enciphering starts the count over; carried on, 88 + 300 would have brought the position to 3.
  EXPECT_EQ(menu().progress.ProgressPosition(), 1);
}

}  // namespace
}  // namespace kelvo::testing
