// The menu screen, the choice prompt and the rename prompt, cell by cell.

#include <utility>

#include "tests/textmenu/text_menu_test_support.h"
#include "textmenu/menu_screens.h"

namespace kelvo::testing {
namespace {

// Columns and rows count from 1. ExpectScreen compares blinks both ways, so an entry with false
// fails when its cell does blink.
struct ColourAt {
  int column, row;
  uint8_t foreground;
  bool blinks;
};

// What ExpectScreen needs to know about one build's screen. Row texts are written without trailing
// blanks. The colours are samples, usually the first cell of a run, so a cell that is not listed
// has its text and blue background checked but not its foreground.
struct ScreenCase {
  const BuildVariant* variant;
  std::vector<std::pair<int, std::string>> rows;  // every row not listed is empty
  std::vector<ColourAt> colours;
  int key_column;  // where the choice prompt waits
};

class MainScreenTest : public TextMenuTest {
 protected:
  // Needs a run that has already stopped at the choice prompt, because the last check wants the
  // cursor in row 24.
  void ExpectScreen(const ScreenCase& expected) {
    for (int row = 1; row <= kScreenRows; ++row) {
      std::string text;
      // A row without an entry keeps the empty text, so stray output there fails as well. If a row
      // were listed twice, the later entry would count.
      for (const auto& [r, t] : expected.rows) {
        if (r == row) text = t;
      }
      EXPECT_EQ(Row(row), text) << "row " << row;
      for (int column = 1; column <= kScreenColumns; ++column) {
        // ASSERT leaves this function at the first cell that is not blue, which avoids one failure
        // per cell. The colour and cursor checks below are then skipped, while the calling test
        // goes on.
        ASSERT_EQ(screen().At(column, row).Background(), kBlue) << column << ", " << row;
      }
    }
    for (const ColourAt& c : expected.colours) {
      EXPECT_EQ(Foreground(c.column, c.row), c.foreground) << c.column << ", " << c.row;
      EXPECT_EQ(screen().At(c.column, c.row).Blinks(), c.blinks) << c.column << ", " << c.row;
    }
    // Two blanks separate the colon from the waiting cursor: the German colon is at column 35 and
    // the key at 38, the English ones at 25 and 28.
    EXPECT_EQ(display_.cursor_column(), expected.key_column);
    EXPECT_EQ(display_.cursor_row(), 24);
  }
};

// The file names start at column 52, so column 63 in row 8 is the last letter of KELVO_OC.KLV.
// Column 37 in row 11 is the first letter of the same name inside the warning, where it is yellow
// and not light red. In row 17 the brackets at 6 and 8 are white, and light red begins with the
// dots at column 10. Row 13 is the one sampled as blinking.
TEST_F(MainScreenTest, GermanRowsAndColours) {
  Build(kKelvode);
  EXPECT_FALSE(RunProgram());
  ExpectScreen({
      &kKelvode,
      {{2, std::string(22, ' ') + "Kelvo!  v 2.1 (ohne Koprozessor)"},
       {3, std::string(21, ' ') + std::string(34, '*')},
       {5, "   aktuelle Einstellungen :"},
       {6, "  --------------------------"},
       {7, "     zu verschlüsselnde Datei                   :  KELVOED!.TXT"},
       {8, "     verschlüsselte / zu entschlüsselnde Datei  :  KELVO_OC.KLV"},
       {11, "   Warnung : Bei Chiffrierung wird \"KELVO_OC.KLV\" überschrieben,"},
       {12, "   bei Dechiffrierung diejenige, deren Name im *.klv-File steht !"},
       {13, "   Das Überschreiben erfolgt ohne Sicherheitsabfrage !!"},
       {15, "   Menü :"},
       {16, "  --------"},
       {17, "     (1) ... Name der zu verschlüsselnden Datei ändern"},
       {18, "     (2) ... Name der verschlüsselten/zu entschlüsselnden Datei ändern"},
       {19, "     (3) ... Verschlüsseln"},
       {20, "     (4) ... Entschlüsseln"},
       {21, "     (5) ... (Text-)Datei betrachten"},
       {22, "     (0) ... Programm beenden"},
       {24, "  Auswahl (Nummer des Menüpunkts) :"}},
      {{23, 2, kYellow, false},
       {22, 3, kYellow, false},
       {4, 5, kYellow, false},
       {6, 7, kCyan, false},
       {52, 7, kLightRed, false},
       {6, 8, kCyan, false},
       {63, 8, kLightRed, false},
       {4, 11, kYellow, false},
       {37, 11, kYellow, false},
       {4, 12, kYellow, false},
       {4, 13, kYellow, true},
       {4, 15, kYellow, false},
       {6, 17, kWhite, false},
       {8, 17, kWhite, false},
       {10, 17, kLightRed, false},
       {6, 22, kWhite, false},
       {10, 22, kLightRed, false},
       {3, 24, kLightRed, false}},
      38,
  });
}

// The English layout is not a plain translation: row 7 stays empty, the names stand in rows 8 and
// 9, and the menu items are indented one column more, which puts the brackets at 7 and 9 and the
// dots at 11.
TEST_F(MainScreenTest, EnglishRowsAndColours) {
  Build(kKelvoen);
  EXPECT_FALSE(RunProgram());
  ExpectScreen({
      &kKelvoen,
      {{2, std::string(21, ' ') + "Kelvo!  v 2.1 (without co-processor)"},
       {3, std::string(19, ' ') + std::string(40, '*')},
       {5, "      Current settings :"},
       {6, "     --------------------"},
       {8, "     Name of the original file                  :  KELVOED!.TXT"},
       {9, "     Name of the coded file or file to decode   :  KELVO_WO.KLV"},
       {11, "   Warning : While encoding \"KELVO_WO.KLV\" will be overwritten,"},
       {12, "   while decoding any file as called as the original file name !!"},
       {13, "   The program will overwrite these files without re-confirmation !!"},
       {15, "   Menu :"},
       {16, "  --------"},
       {17, "      (1) ... Change original file name"},
       {18, "      (2) ... Change name of the coded file / file to decode"},
       {19, "      (3) ... Encoding"},
       {20, "      (4) ... Decoding"},
       {21, "      (5) ... View (text-) files"},
       {22, "      (0) ... Quit program"},
       {24, "            Your Choice :"}},
      {{22, 2, kYellow, false},
       {6, 8, kCyan, false},
       {52, 8, kLightRed, false},
       {6, 9, kCyan, false},
       {52, 9, kLightRed, false},
       {4, 11, kYellow, false},
       {4, 13, kYellow, true},
       {4, 15, kYellow, false},
       {7, 17, kWhite, false},
       {9, 17, kWhite, false},
       {11, 17, kLightRed, false},
       {13, 24, kLightRed, false}},
      28,
  });
}

// One fixture goes through four builds, so nothing of one build may show in the next. The last
// three rules all start at column 20 and shrink from 40 to 34 to 31 stars; a star left over would
// fail the comparison of the whole row.
TEST_F(MainScreenTest, EachBuildHasItsTitleAndContainerName) {
  struct Case {
    const BuildVariant* variant;
    int title_column;
    const char* title;
    // The rule sticks out equally far on both sides of the title: for kKelvode the title covers
    // columns 23 to 54 and the rule 22 to 55, for kKelvoen87 23 to 47 and 20 to 50.
    int rule_column, rule_length;
    int container_row;
    const char* container;
  };
  const Case cases[] = {
      {&kKelvode, 23, "Kelvo!  v 2.1 (ohne Koprozessor)", 22, 34, 8, "KELVO_OC.KLV"},
      {&kKelvoen, 22, "Kelvo!  v 2.1 (without co-processor)", 20, 40, 9, "KELVO_WO.KLV"},
      {&kKelvode87, 23, "K e l v o   !    v .   2 . 1", 20, 34, 8, "KELVOED!.KLV"},
      {&kKelvoen87, 23, "K e l v o   !     v 2 . 1", 20, 31, 9, "KELVOED!.KLV"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variant->program_name);
    Build(*c.variant);
    MainScreen(menu());
    EXPECT_EQ(Row(2), std::string(c.title_column - 1, ' ') + c.title);
    EXPECT_EQ(Row(3), std::string(c.rule_column - 1, ' ') + std::string(c.rule_length, '*'));
    EXPECT_EQ(Row(c.container_row, 52), c.container);
  }
}

// A name past column 80 goes on in the next row and pushes everything after it down; at the
// bottom the screen scrolls.
TEST_F(MainScreenTest, LongNamesWrapAndPushTheRowsDown) {
  Build(kKelvode);
  names().OriginalName = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234";  // 81 columns with its label
  MainScreen(menu());
  // Columns 52 to 80 hold 29 of the 30 characters, and the last one goes to row 8 in the same
  // colour. Each later line is one row lower: the warning moves from 11 to 12, item 0 from 22 to
  // 23 and the cursor from 24 to 25, still on the screen, so nothing scrolls yet.
  EXPECT_EQ(Row(7, 52), "ABCDEFGHIJKLMNOPQRSTUVWXYZ123");
  EXPECT_EQ(Row(8), "4");
  EXPECT_EQ(Foreground(1, 8), kLightRed);
  EXPECT_EQ(Row(12, 4), "Warnung : Bei Chiffrierung wird \"KELVO_OC.KLV\" überschrieben,");
  EXPECT_EQ(Row(23, 6), "(0) ... Programm beenden");
  EXPECT_EQ(console_.WhereY(), 25);

  // The container name wraps twice, in its row and in the warning: the screen scrolls once.
  names().OriginalName = "KELVOED!.TXT";
  names().EncipheredName = std::string(35, 'X');
  MainScreen(menu());
  // Two extra rows would put the end in row 26, so the screen moves up by one: the title goes from
  // row 2 to 1 and the container name from row 8 to 7.
  EXPECT_EQ(Row(1), std::string(22, ' ') + "Kelvo!  v 2.1 (ohne Koprozessor)");
  EXPECT_EQ(Row(7, 52), std::string(29, 'X'));
  EXPECT_EQ(Row(8), std::string(6, 'X'));
  // 36 columns before the name, its 35 letters and 9 more characters fill the 80 columns, which
  // splits the word.
  EXPECT_EQ(Row(11), "   Warnung : Bei Chiffrierung wird \"" + std::string(35, 'X') + "\" übersch");
  EXPECT_EQ(Row(12), "rieben,");
  // Two rows down for the wraps and one up for the scroll: 22 + 2 - 1 = 23.
  EXPECT_EQ(Row(23, 6), "(0) ... Programm beenden");
  EXPECT_EQ(Row(24), "");
  EXPECT_EQ(console_.WhereY(), 25);
}

// Compares whole cells, colours included, and stops at the first difference. The cursor is no part
// of it, so callers check that themselves.
bool SameCells(const CellScreen& a, const CellScreen& b) {
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      if (!(a.At(column, row) == b.At(column, row))) return false;
    }
  }
  return true;
}

TEST_F(MainScreenTest, ChoiceAsksAgainForAnythingButZeroToSix) {
  EXPECT_FALSE(RunProgram());
  // Kept as a copy, because the second run draws over the screen it is compared with.
  const CellScreen menu_screen = screen();

  // 7, 8 and 9 are digits but no choice; letters, a blank and extended keys (F1, and Alt+B and
  // Alt+N, whose scan codes are the codes of '0' and '1') are none; 6 draws the screen again.
  Type("789x ");
  // If a scan code were taken for a character, 0x30 would end the program and make RunProgram
  // return true, and 0x31 would open the rename prompt.
  for (uint8_t scan_code : {0x3B, 0x30, 0x31}) keys_.PressExtended(scan_code);
  Type("6");
  EXPECT_FALSE(RunProgram());
  // All nine keys must be used up, the refused ones too.
  EXPECT_FALSE(keys_.KeyWaiting());
  EXPECT_TRUE(SameCells(screen(), menu_screen));
  EXPECT_EQ(display_.cursor_column(), 38);
  EXPECT_EQ(display_.cursor_row(), 24);
  EXPECT_EQ(names().OriginalName, "KELVOED!.TXT");
  EXPECT_EQ(names().EncipheredName, "KELVO_OC.KLV");
}

TEST_F(MainScreenTest, ChoiceZeroLeavesABlackScreen) {
  Type("0");
  // Choice 0 ends the program and gives true; the runs that merely stop at a prompt give false.
  EXPECT_TRUE(RunProgram());
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      // The whole cell is compared, so blanks that keep the menu's blue background would fail.
      EXPECT_EQ(screen().At(column, row), (Cell{' ', kLightGray})) << column << ", " << row;
    }
  }
}

TEST_F(MainScreenTest, RenamePromptShowsTheOldNameAndTakesTheLine) {
  // No key is typed yet, so the prompt stops with its screen complete and the old name unchanged.
  RunUntilExhausted(
      [](MenuContext& m) { RenamePrompt(m, m.messages().MsgItem1, m.names.OriginalName); });
  EXPECT_EQ(Row(10), std::string(14, ' ') + "Name der zu verschlüsselnden Datei ändern");
  EXPECT_EQ(Foreground(15, 10), kLightRed);
  EXPECT_EQ(Row(12), std::string(14, ' ') + "bisheriger Name :  KELVOED!.TXT");
  EXPECT_EQ(Foreground(15, 12), kCyan);
  EXPECT_EQ(Foreground(34, 12), kLightRed);
  EXPECT_EQ(Row(14), std::string(14, ' ') + "neuer Name      :");
  EXPECT_EQ(Foreground(15, 14), kLightRed);
  // The new name is typed directly below the old one, which also starts at column 34.
  EXPECT_EQ(display_.cursor_column(), 34);
  EXPECT_EQ(display_.cursor_row(), 14);

  // Typed as it is: the new name shows on the menu.
  Type("1neu datei.txt\r");
  // The choice prompt takes the leading 1; the rest up to the return, blank included, becomes the
  // name.
  EXPECT_FALSE(RunProgram());
  EXPECT_EQ(names().OriginalName, "neu datei.txt");
  EXPECT_EQ(Row(7, 52), "neu datei.txt");
}

TEST_F(MainScreenTest, AnEmptyNameLeavesTheLabelAlone) {
  Type("2\r");
  EXPECT_FALSE(RunProgram());
  // An empty line replaces the old name and does not keep it.
  EXPECT_EQ(names().EncipheredName, "");
  EXPECT_EQ(Row(8), "     verschlüsselte / zu entschlüsselnde Datei  :");
  EXPECT_EQ(Row(11), "   Warnung : Bei Chiffrierung wird \"\" überschrieben,");
}

}  // namespace
}  // namespace kelvo::testing
