// The viewer choice: its window, the shortcuts, the find-first and the program it starts.

#include "textmenu/menu_view_file.h"

#include "tests/textmenu/text_menu_test_support.h"

namespace kelvo::testing {
namespace {

// Runs the viewer choice against a scratch directory and checks its window, how an entry becomes a
// file name, and the command it would start. View types the entry and runs the choice until the
// keys are used up; the command lands in started_ as a list of arguments, and no process is
// launched. SetUp puts an empty READOUT.COM in place because the choice looks for the viewer in
// the current directory first. ReplaceShortcuts is also tested alone, without screen or files.
class MenuViewFileTest : public TextMenuTest {
 protected:
  void SetUp() override {
    TextMenuTest::SetUp();
    Write("READOUT.COM", "");
  }
  void View(const std::string& keys) {
    console_.TextColor(kWhite);  // as the choice prompt leaves it
    Type(keys);
    RunUntilExhausted(MenuViewFile);
  }
};

TEST_F(MenuViewFileTest, WithoutTheViewerSaysSoAndWaits) {
  fs::remove("READOUT.COM");
  fs::create_directory("bin");
  Write("bin/READOUT.COM", "");  // elsewhere counts as missing
  // No keys are queued, so the run stops at its wait for a key with the message still on the
  // screen.
  View("");
  EXPECT_EQ(Row(12), std::string(14, ' ') + "Betrachterprogramm nicht gefunden - READOUT.COM");
  EXPECT_EQ(Foreground(15, 12), kLightMagenta);
  EXPECT_TRUE(started_.empty());
}

TEST_F(MenuViewFileTest, WindowShowsTheShortcutsAndThePrompt) {
  names().DecipheredName = "A.B         ";
  View("");
  const std::string margin(14, ' ');
  EXPECT_EQ(Row(7), margin + "Datei anzeigen :  Bitte Dateinamen eingeben oder :");
  EXPECT_EQ(Row(8), "");
  EXPECT_EQ(Row(9), margin + "      *  \"1\" für KELVOED!.TXT,");
  EXPECT_EQ(Row(10), margin + "      *  \"2\" für KELVO_OC.KLV,");
  EXPECT_EQ(Row(11), margin + "      *  \"3\" für A.B         ,");  // the padding shows
  EXPECT_EQ(Row(13), margin + "( Falls der Dateiname \"1\",\"2\" oder \"3\" lautet,");
  EXPECT_EQ(Row(14), margin + "  bitte \"/1\",\"/2\" bzw. \"/3\" eingeben ! )");
  EXPECT_EQ(Row(16), margin + "Dateiname(<Enter> für Abbruch)  :");
  EXPECT_EQ(Foreground(15, 7), kWhite);
  // The margin ends at column 14 and "      *  " takes the next 9, so column 24 is the opening
  // quote of the shortcut.
  EXPECT_EQ(Foreground(24, 9), kLightRed);
  EXPECT_EQ(Foreground(15, 16), kYellow);
  // The prompt is 35 characters long with its two closing blanks, which Row cuts off, so the entry
  // starts at column 50.
  EXPECT_EQ(display_.cursor_column(), 15 + 35);
  EXPECT_EQ(display_.cursor_row(), 16);
}

TEST_F(MenuViewFileTest, AnEntryThatIsFoundGoesToTheViewer) {
  Write("KELVOED!.TXT", "x");
  Write("1", "x");
  Write("KELVO_OC.KLV", "x");
  // A shell would split, expand or run some of these names. Each must reach the viewer as one
  // argument with its characters unchanged.
  Write("name with ; and 'quotes'", "x");
  Write("A.B", "x");
  Write("-rf", "x");
  Write("--help", "x");
  Write("$(touch pwned)", "x");
  fs::create_directory("folder");
  struct Case {
    const char* original;
    const char* deciphered;
    const char* entry;
    const char* viewed;
  };
  // In the case with the original name "2", the entry "1" first becomes "2", and that is then
  // taken as the shortcut for KELVO_OC.KLV.
  const Case cases[] = {
      {"KELVOED!.TXT", "", "1", "KELVOED!.TXT"},
      {"KELVOED!.TXT", "", "2", "KELVO_OC.KLV"},
      {"KELVOED!.TXT", "A.B         ", "3", "A.B"},  // without the padding
      {"KELVOED!.TXT", "", "/1", "1"},
      {"2", "", "1", "KELVO_OC.KLV"},      // the replacements follow one another
      {"KELVOED!.TXT", "", "*.B", "*.B"},  // wildcards are the viewer's to expand
      {"KELVOED!.TXT", "", "folder", "folder"},
      {"KELVOED!.TXT", "", "name with ; and 'quotes'", "name with ; and 'quotes'"},
      {"KELVOED!.TXT", "", "$(touch pwned)", "$(touch pwned)"},
      // A leading '-' would read as an option: the viewer gets the same file as "./-...".
      {"KELVOED!.TXT", "", "-rf", "./-rf"},
      {"--help", "", "1", "./--help"},
      {"KELVOED!.TXT", "", "-r*", "./-r*"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    names().OriginalName = c.original;
    names().DecipheredName = c.deciphered;
    started_.clear();
    // The display counts over its whole life, so each pass compares with the number before its own
    // run.
    const int suspends = display_.suspends();
    View(std::string(c.entry) + "\r");
    ASSERT_EQ(started_.size(), 1u);
    EXPECT_EQ(started_[0], (std::vector<std::string>{"./READOUT.COM", c.viewed}));
    EXPECT_EQ(display_.suspends(), suspends + 1);
    // Every suspend has its resume: the screen is taken back after the viewer.
    EXPECT_EQ(display_.resumes(), display_.suspends());
  }
}

TEST_F(MenuViewFileTest, AnEntryThatIsNotFoundIsNamed) {
  struct Case {
    const char* entry;
    const char* shown;
  };
  const Case cases[] = {
      {"missing.txt", "missing.txt"},
      {"3", ""},    // no deciphering run yet: the empty DecipheredName
      {"/2", "2"},  // the file "2", not EncipheredName
      {"*.none", "*.none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    View(std::string(c.entry) + "\r");
    // With an empty name the message would end in a blank. Row drops trailing blanks, so the
    // expected text is trimmed the same way.
    EXPECT_EQ(Row(20),
              WithoutTrailingBlanks(std::string(14, ' ') + "Datei nicht gefunden - " + c.shown));
    EXPECT_EQ(Foreground(15, 20), kLightMagenta);
    EXPECT_TRUE(started_.empty());
  }
}

TEST_F(MenuViewFileTest, TheWindowIsTheWholeScreenAgainAfterwards) {
  // 5 is taken without Enter, and the "\r" is the empty entry.
  Type("5\r");  // an empty entry views nothing
  EXPECT_FALSE(RunProgram());
  EXPECT_TRUE(started_.empty());
  EXPECT_EQ(Row(2), std::string(22, ' ') + "Kelvo!  v 2.1 (ohne Koprozessor)");
  // The cursor is back at the menu's choice prompt, in coordinates of the whole screen.
  EXPECT_EQ(display_.cursor_column(), 38);
  EXPECT_EQ(display_.cursor_row(), 24);
}

TEST(ReplaceShortcuts, ApplyInOrderAndExactly) {
  // The original name is itself a slashed shortcut, so a wrong order of the replacements changes
  // the result.
  const MenuNames names{"/3", "KLV", "OUT.TXT     "};
  struct Case {
    const char* entry;
    const char* result;
  };
  // The plain shortcuts are tried before the slashed ones. So "1" goes to "/3" and on to "3" but
  // not to OUT.TXT, and "/1" stops at "1". Only a whole entry counts: " 1", "11" and "//1" stay as
  // they are.
  const Case cases[] = {
      {"1", "3"},  // "1" gives "/3", which then becomes "3"
      {"2", "KLV"}, {"3", "OUT.TXT"}, {"/1", "1"},  {"/2", "2"},    {"/3", "3"},
      {" 1", " 1"}, {"1 ", "1 "},     {"11", "11"}, {"//1", "//1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReplaceShortcuts(c.entry, names), c.result) << "entry '" << c.entry << "'";
  }
}

}  // namespace
}  // namespace kelvo::testing
