/*
 * Checks what the runs put on the screen: their message boxes, the overwrite and same-name
 * questions, the progress bar and the call of an external viewer. A run describes a box as a
 * RunMessage and AppRunScreen shows it; the tests do the same and read the screen. A box without a
 * queued answer ends in ScriptExhausted and stays visible, while queued keys make the call return
 * its answer. Progress is driven one byte count at a time, with the question whether to stop asked
 * after each. The viewer tests use a scratch directory and count how often the display is handed
 * over.
 */
#include <filesystem>

#include "fullscreen/runs/run_messages.h"
#include "fullscreen/app_run_screen.h"
#include "fullscreen/run_guards.h"
#include "fullscreen/view_file.h"
#include "tests/fullscreen/app_fixture.h"
#include "tests/support/scratch_directory.h"

namespace kelvo {
namespace {

constexpr uint8_t kTopLeftCorner = 0xC9;  // the active dialog's double frame

class RunBoxesTest : public AppTest {
 protected:
  // The box the run shows, left on the screen when the script runs out.
  void ShowUntilExhausted(const RunMessage& message) {
    AppRunScreen screen(*app_);
    EXPECT_THROW(screen.Show(message), ScriptExhausted);
  }
  // The first column of each button face on a screen row.
  std::vector<int> ButtonColumns(int row) const {
    // Columns start at 2 because the cell to the left is read as well. The whole row is searched,
    // so anything else with a green background on it would count as a button.
    std::vector<int> columns;
    for (int column = 2; column <= kScreenColumns; ++column) {
      if ((At(column, row).attribute & 0xF0) == 0x20 && (At(column - 1, row).attribute & 0xF0) != 0x20) {
        columns.push_back(column);
      }
    }
    return columns;
  }
};

TEST_F(RunBoxesTest, EveryRunMessageWithItsTitleButtonsAndPlace) {
  struct Case {
    RunMessage message;
    const char* title;
    std::vector<std::string> buttons;
  };
  // The buttons are listed from left to right, the order in which the columns found on the screen
  // are compared with them.
  const Case cases[] = {
      {NoPasswordMessage(), " Information ", {"Weiter"}},
      {WriteErrorMessage(), " Fehler ", {"Weiter"}},
      {ReadErrorMessage(), " Fehler ", {"Weiter"}},
      {EncipherDoneMessage(), " Information ", {"Weiter"}},
      {EncipherAbortedMessage(), " Information ", {"Weiter"}},
      {EnvironmentMessage(0x44, 0x47), " Warnung ", {"Abbruch", "Weiter"}},
      {SignatureMessage(), " Warnung ", {"Abbruch", "Weiter"}},
      {HiSecMessage(), " Information ", {"Weiter"}},
      {BadStoredNameMessage(), " Fehler ", {"Weiter"}},
      {TruncatedMessage(), " Fehler ", {"Weiter"}},
      {DecipherAbortedMessage(), " Information ", {"Abbruch"}},
      {WrongPasswordMessage(), " Warnung ", {"Abbruch"}},
      {NotAuthenticMessage(), " Best\x84tigen ", {"Ja", "Nein"}},
      {DecipherDoneMessage(), " Information ", {"Weiter"}},
  };
  for (const Case& c : cases) {
    const RunMessage& m = c.message;
    SCOPED_TRACE(m.text);
    ShowUntilExhausted(m);
    // A message without bounds is centred by the message box: 40 x 9 on the 80 x 23 desktop starts
    // at (20,7), which is screen column 21, row 9.
    const BoxBounds b = m.bounds.value_or(BoxBounds{20, 7, 60, 16});  // 40 x 9, centred
    const int left = b.left + 1, top = b.top + 2;                      // its screen corner
    EXPECT_EQ(At(left, top).character, kTopLeftCorner);
    EXPECT_NE(display_.screen().RowText(top, left, left + b.right - b.left - 1).find(c.title), std::string::npos);
    // The text from (3, 2) of the box: its first line as far as the box shows it.
    const std::string first_line = m.text.substr(0, m.text.find('\r'));
    // The text area begins 3 columns in and ends 2 columns before the right frame: 35 columns, 24
    // to 58, for a box 40 wide.
    const int width = b.right - b.left - 5;
    // At most 20 characters are compared, so a first line too long for the box may wrap further
    // on.
    EXPECT_EQ(display_.screen().RowText(top + 2, left + 3, left + 2 + width).substr(0, 20), first_line.substr(0, 20));
    const int button_row = top + (b.bottom - b.top) - 3;
    const std::vector<int> columns = ButtonColumns(button_row);
    // Stops the test here on a wrong count, as the lines below index both lists together.
    ASSERT_EQ(columns.size(), c.buttons.size());
    // Centred, two columns apart, 13 wide.
    const int span = static_cast<int>(c.buttons.size()) * 15 - 2;
    EXPECT_EQ(columns[0] - left, (b.right - b.left - span) / 2);
    for (size_t i = 0; i < c.buttons.size(); ++i) {
      EXPECT_NE(display_.screen().RowText(button_row, columns[i], columns[i] + 12).find(c.buttons[i]), std::string::npos);
    }
  }
}

// A disposal that fell short says why and what is left: a file still there is never said to be
// "gelöscht", its reason is the system's, and a one-character name is shown escaped, as byte
// 255 would show as a blank. Each line of the box is on the screen whole.
TEST_F(RunBoxesTest, DisposalBoxesSayWhyAndWhatIsLeft) {
  // Builds the end of a disposal from the parts that vary; the remaining members keep their
  // defaults. The two error numbers are errno values, 0 for none.
  const auto ended = [](int write_error, int padding_error, Erasure erasure, LeftContent left) {
    DisposalEnd end;
    end.write_error = write_error;
    end.padding_error = padding_error;
    end.erasure = std::move(erasure);
    end.left = left;
    return end;
  };
  // The expected words are in CP437, as the box shows them, while the name in `left_as` is UTF-8.
  // Where writing and erasing both failed, both reasons are expected in that order, joined by a
  // semicolon: EIO and then EROFS.
  const struct {
    const char* what;
    DisposalEnd end;
    bool there;                       // the file is still there
    std::vector<std::string> said;  // in the text, each
  } cases[] = {
      {"an unlink refused after the rename",
       ended(0, 0, {.error = EPERM, .left_as = "dir/\u00A0", .renamed = true}, LeftContent::kUnchanged),
       true,
       {"konnte nicht entfernt werden", "operation not permitted", "unver\x84ndert",
        "unter dem Namen $'dir/\\u00a0'"}},
      {"a file system gone read-only mid-pass",
       ended(EIO, 0, {.error = EROFS, .left_as = "BRIEF.TXT"}, LeftContent::kPartlyOverwritten),
       true,
       {"input/output error; read-only file system.", "teilweise \x81" "berschrieben erhalten."}},
      {"the padding refused", ended(0, ENOSPC, {}, LeftContent::kOverwritten), false,
       {MessageOf(RunNotice::kDisposalIncomplete).text}},
      {"the directory's flush failed", ended(0, 0, {.error = 0, .left_as = "", .renamed = false, .emptied = true, .flush_error = EIO},
             LeftContent::kEmptied),
       false, {"gel\x94scht", "input/output error."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const RunMessage message = DisposalMessage(c.end);
    EXPECT_EQ(message.flags, mfError | mfOKButton);
    // Ties the word to the fate of the file in both directions: missing from the text when the
    // file is still there, present when it is gone.
    EXPECT_EQ(message.text.find("gel\x94scht") == std::string::npos, c.there) << message.text;
    for (const std::string& words : c.said) {
      EXPECT_NE(message.text.find(words), std::string::npos) << message.text;
    }
    ShowUntilExhausted(message);
    for (size_t start = 0; start < message.text.size();) {
      // The last line has no carriage return, so find gives npos and the minimum turns that into
      // the end of the text. For "ab\rcd" the ends are 2 and 5, and the start of 6 then stops the
      // loop.
      const size_t end = std::min(message.text.find('\r', start), message.text.size());
      EXPECT_TRUE(ScreenShows(message.text.substr(start, end - start)))
          << message.text.substr(start, end - start);
      start = end + 1;
    }
    Start({});
  }
  // A disposal that was cut, or refused for a linked file, has a fixed notice of its own, with no
  // reasons or names worked into it. The whole message is compared, not just its text.
  DisposalEnd cut;
  cut.cut = true;
  EXPECT_EQ(DisposalMessage(cut), MessageOf(RunNotice::kDisposalCut));
  DisposalEnd linked;
  linked.refused = DisposalRefusal::kLinked;
  EXPECT_EQ(DisposalMessage(linked), MessageOf(RunNotice::kSourceLinked));
}

TEST_F(RunBoxesTest, OpenErrorNamesTheFileWithoutItsDirectory) {
  EXPECT_THROW(OpenErrorMessage("/tmp/sub/BRIEF.TXT"), ScriptExhausted);
  EXPECT_TRUE(ScreenShows(" Fehler "));
  EXPECT_EQ(display_.screen().RowText(11, 24, 54), "   Fehler beim \x99" "ffnen der Datei");
  // An empty line separates the message from the name.
  EXPECT_EQ(display_.screen().RowText(12, 24, 58).find_first_not_of(' '), std::string::npos);
  EXPECT_EQ(display_.screen().RowText(13, 24, 44), "          \"BRIEF.TXT\"");
}

TEST_F(RunBoxesTest, OverwriteWarning) {
  // 1 + 70 + 1 + 12 characters, well over the 66 the box can show in a line.
  const std::string long_name = "/" + std::string(70, 'd') + "/ABCDEFGH.TXT";  // 84 characters
  ASSERT_EQ(long_name.size(), 84u);
  EXPECT_THROW(ConfirmOverwrite(long_name), ScriptExhausted);
  // (5,8)-(73,17) on the desktop: screen column 6, row 10.
  EXPECT_EQ(At(6, 10).character, kTopLeftCorner);
  EXPECT_EQ(At(73, 18).character, 0xBC);
  EXPECT_NE(Row(10).find(" Warnung "), std::string::npos);
  EXPECT_EQ(display_.screen().RowText(11, 13, 64), "Es wurde eine Datei gew\x84hlt, die bereits existiert :");
  // The 66 columns inside the frame: "..." and the last 63 characters, from dialog column 1.
  const std::string shown = "..." + long_name.substr(84 - 63);
  EXPECT_EQ(display_.screen().RowText(12, 7, 7 + 65), shown);
  EXPECT_EQ(display_.screen().RowText(14, 20, 56), "Soll die Datei \x81" "berschrieben werden ?");
  EXPECT_NE(Row(16).find("Ja, \x81" "berschreiben"), std::string::npos);
  EXPECT_NE(Row(16).find("Nein, abbrechen"), std::string::npos);

  Press(kbEnter);  // the default Ja has the focus
  // Ja answers cmOK and Nein cmCancel, so a caller can treat Nein and ESC alike.
  EXPECT_EQ(ConfirmOverwrite("A.KLV"), cmOK);
  Press(kbEsc);
  EXPECT_EQ(ConfirmOverwrite("A.KLV"), cmCancel);
  Press(kbTab);
  Press(kbEnter);
  EXPECT_EQ(ConfirmOverwrite("A.KLV"), cmCancel);
}

TEST_F(RunBoxesTest, OverwriteWarningKeepsItsFrameWhateverTheNameLength) {
  constexpr uint8_t kVerticalFrame = 0xBA;
  // The lengths close in on the limit from both sides: 66 is the longest name shown whole, 67 the
  // first to be shortened, to 3 + 63 characters.
  for (size_t length : {1u, 64u, 65u, 66u, 67u, 68u, 80u}) {
    const std::string name(length, 'n');
    EXPECT_THROW(ConfirmOverwrite(name), ScriptExhausted);
    EXPECT_EQ(At(6, 12).character, kVerticalFrame) << length;
    EXPECT_EQ(At(73, 12).character, kVerticalFrame) << length;
    const std::string row = display_.screen().RowText(12, 7, 72);
    // A short name need not start at the left edge, so its length is measured between the first
    // and last character that is not blank.
    const size_t first = row.find_first_not_of(' ');
    const size_t shown = row.find_last_not_of(' ') + 1 - first;
    EXPECT_EQ(shown, std::min<size_t>(length, 66)) << length;
    EXPECT_EQ(row.substr(first, 3) == "...", length > 66) << length;
  }
}

TEST_F(RunBoxesTest, SameNameRefusal) {
  // Different names return at once without a box; otherwise this call would throw, as nothing is
  // queued.
  EXPECT_FALSE(SameNameCheck("brief.txt", "other.txt"));
  // The paths are compared after "." and ".." are resolved, so another spelling of the same name
  // is caught. The test creates neither the file nor the directory.
  EXPECT_THROW(SameNameCheck("brief.txt", "./sub/../brief.txt"), ScriptExhausted);
  EXPECT_EQ(display_.screen().RowText(11, 24, 55), "  Ausgangs- und Zielnamen d\x81rfen");
  EXPECT_EQ(display_.screen().RowText(12, 24, 50), "        nicht gleich sein !");
  Press(kbEnter);
  EXPECT_TRUE(SameNameCheck("brief.txt", "./brief.txt"));
}

class ProgressBarTest : public AppTest {
 protected:
  // One payload byte as the runs take it; true when the run stops there.
  static bool Step(AppRunScreen& screen, int64_t count) {
    // The count is reported first, because the key is looked for while the bar advances; the
    // answer then belongs to this byte.
    screen.ProgressTo(count);
    return screen.StopRequested();
  }

  // Runs a byte loop as the runs do; the blue cells on row 14 from `column` on.
  int Cells(ProgressDialogKind kind, int64_t length, int column) {
    AppRunScreen screen(*app_);
    screen.ShowProgress(kind, length);
    for (int64_t count = 1; count <= length; ++count) {
      if (Step(screen, count)) break;
    }
    // The cells are counted before HideProgress, which takes the dialog and its bar off the
    // desktop.
    int cells = 0;
    while (At(column + cells, 14) == (Cell{' ', 0x1F})) ++cells;
    screen.HideProgress();
    return cells;
  }
};

TEST_F(ProgressBarTest, CellsInTheDialogs) {
  // A new cell comes every length / 20 + 1 bytes, in whole numbers, beginning with byte 1. For 19
  // bytes that is every byte, for 20 every second one, hence 10 cells; for 1000 it is every 51st,
  // hence 20.
  EXPECT_EQ(Cells(ProgressDialogKind::kEncipher, 19, 35), 19);
  EXPECT_EQ(Cells(ProgressDialogKind::kEncipher, 20, 35), 10);
  EXPECT_EQ(Cells(ProgressDialogKind::kDecipher, 1000, 37), 20);
  EXPECT_EQ(Cells(ProgressDialogKind::kEncipher, 0, 35), 0);
  EXPECT_FALSE(app_->desktop().Contains(*app_->views().EncipherProgressDialog));
}

TEST_F(ProgressBarTest, EscapeStopsAtTheNextCell) {
  AppRunScreen screen(*app_);
  screen.ShowProgress(ProgressDialogKind::kDecipher, 2000);
  int64_t count = 1;
  EXPECT_FALSE(Step(screen, count));  // the first cell: no key yet
  input_.Press(Key{kEscapeCharacter, 0});
  while (!Step(screen, ++count)) {
  }
  // The cells of 2000 bytes are 2000 / 20 + 1 = 101 apart, so the one after byte 1 falls on byte
  // 102, and only there is the waiting ESC read.
  EXPECT_EQ(count, 102);  // the second cell, a twentieth further
}

class ViewFileTest : public AppTest, protected testing::ScratchDirectory {
 protected:
  ViewFileTest() : ScratchDirectory("kelvo-view") {}
};

TEST_F(ViewFileTest, MissingViewerOrFile) {
  app_->options().Settings.ViewerName = "NOPE.COM";
  EXPECT_THROW(ViewFile(*app_, "egal"), ScriptExhausted);
  // Either wording is accepted, as the message may run on in one line or break before the name.
  EXPECT_TRUE(ScreenShows("Betrachterprogramm  \xAFNOPE.COM\xAE") || ScreenShows("\xAFNOPE.COM\xAE nicht gefunden"));

  app_->options().Settings.ViewerName = Path("READOUT.COM");
  // An empty file is enough to get past the check for the viewer, so the next call stops at the
  // missing file name.
  Write("READOUT.COM", "");
  EXPECT_THROW(ViewFile(*app_, ""), ScriptExhausted);
  EXPECT_EQ(display_.screen().RowText(11, 24, 46), "Datei nicht gefunden : ");
  // Both refusals come before the display is handed over, so no viewer was started.
  EXPECT_EQ(display_.suspends(), 0);
}

TEST_F(ViewFileTest, TheViewerGetsTheFileAndTheScreenComesBack) {
  const std::string viewer = Path("view.sh");
  // The script writes its first argument, without a newline, to a file beside itself, where the
  // test can read exactly what arrived.
  Write("view.sh", "#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/seen\"\n");
  // The script has to be executable to be started as a program.
  std::filesystem::permissions(viewer, std::filesystem::perms::owner_all);
  Write("file one.txt", "x");
  app_->options().Settings.ViewerName = viewer;
  app_->Redraw();
  const CellScreen before = display_.screen();
  // A shell would expand the pattern to "file one.txt", the file written above. The viewer must
  // get the name with its asterisk, as one argument.
  ViewFile(*app_, Path("file*.txt"));
  EXPECT_EQ(display_.suspends(), 1);
  EXPECT_EQ(display_.resumes(), 1);
  EXPECT_EQ(Read("seen"), Path("file*.txt"));
  // Compares the characters of each row, not their colours.
  for (int row = 1; row <= kScreenRows; ++row) EXPECT_EQ(display_.screen().RowText(row), before.RowText(row));
}

}  // namespace
}  // namespace kelvo
