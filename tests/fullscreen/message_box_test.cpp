/*
 * Checks the layout, titles and answers of the message box. A box waits for input until it is
 * answered, so the layout tests give it none: the call ends in ScriptExhausted and the box stays
 * on the screen to be read. The answer tests queue their input before the call and compare what it
 * returns. Box bounds count from 0 on the desktop, screen cells from 1 with the menu bar in row 1,
 * so a box at (x, y) has its corner in column x + 1, row y + 2.
 */
#include "fullscreen/message_box.h"
#include "tests/fullscreen/app_fixture.h"

namespace kelvo {
namespace {

class MessageBoxTest : public AppTest {
 public:
  // Shows the box until the script runs out; the screen then holds it.
  void ShowUntilExhausted(const Rect& bounds, uint16_t flags) {
    EXPECT_THROW(MessageBoxRect(bounds, "Text", flags), ScriptExhausted);
  }
  // The first column of each button face on a row (screen columns, 1-based, from `from`).
  std::vector<int> ButtonColumns(int row, int from, int to) const {
    // A face starts where the green background begins. The text colour is masked off, so a focused
    // button counts like the others; `from` must be at least 2, as the cell to the left is read
    // too.
    std::vector<int> columns;
    for (int column = from; column <= to; ++column) {
      const uint8_t background = At(column, row).attribute & 0xF0;
      const uint8_t before = At(column - 1, row).attribute & 0xF0;
      if (background == 0x20 && before != 0x20) columns.push_back(column);
    }
    return columns;
  }
};

TEST_F(MessageBoxTest, ButtonsStandCentredTwoColumnsApart) {
  struct Case {
    int width;
    uint16_t flags;
    std::vector<int> columns;  // dialog-relative
  };
  // A button is 13 wide and the gap 2, so two take 28: (40 - 28) / 2 = 6 for the first and 6 + 15
  // = 21 for the second. A single one starts at (40 - 13) / 2 = 13, rounded down.
  const Case cases[] = {
      {40, 0x0801, {13}},
      {40, 0x0C00, {6, 21}},
      {66, 0x0C00, {19, 34}},
      {46, 0x0303, {9, 24}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "flags " << std::hex << c.flags << " width " << std::dec << c.width);
    const Rect bounds(5, 4, 5 + c.width, 13);
    ShowUntilExhausted(bounds, c.flags);
    const int row = 1 + 1 + bounds.a.y + 6;  // menu bar, 1-based, the dialog's row height - 3
    std::vector<int> relative;
    // The scan starts one column inside the box, past its left frame. Screen column 19 becomes 19
    // - 1 - 5 = 13.
    for (int column : ButtonColumns(row, bounds.a.x + 2, bounds.b.x)) relative.push_back(column - 1 - bounds.a.x);
    EXPECT_EQ(relative, c.columns);
  }
}

TEST_F(MessageBoxTest, TitlesAndLabels) {
  struct Case {
    uint16_t flags;
    const char* title;
    const char* first_button;
  };
  // The low digit of the flags picks the title and the higher bits the buttons: 0x0801 and 0x0802
  // share a button, 0x0802 and 0x0402 a title.
  for (const Case& c : {Case{0x0801, " Fehler ", "Weiter"}, Case{0x0802, " Information ", "Weiter"},
                        Case{0x0C00, " Warnung ", "Abbruch"}, Case{0x0303, " Best\x84tigen ", "Ja"},
                        Case{0x0402, " Information ", "Abbruch"}}) {
    SCOPED_TRACE(c.title);
    EXPECT_THROW(MessageBox("Text", c.flags), ScriptExhausted);
    EXPECT_TRUE(ScreenShows(c.title));
    EXPECT_TRUE(ScreenShows(c.first_button));
  }
}

TEST_F(MessageBoxTest, CentredOnTheDesktopWithTheTextInside) {
  EXPECT_THROW(MessageBox("   erste Zeile\rzweite", 0x0801), ScriptExhausted);
  // 40 x 9 centred on the 80 x 23 desktop: (20,7) on it, screen column 21, row 9.
  EXPECT_EQ(At(21, 9), (Cell{0xC9, 0x7F}));
  EXPECT_EQ(At(60, 17), (Cell{0xBC, 0x7F}));
  // The text starts 3 columns and 2 rows from the corner, and a carriage return begins the next
  // line.
  EXPECT_EQ(display_.screen().RowText(11, 24, 37), "   erste Zeile");
  EXPECT_EQ(display_.screen().RowText(12, 24, 29), "zweite");
  EXPECT_EQ(At(24, 11).attribute, 0x70);
  EXPECT_EQ(Main(0, 0), (Cell{0xDA, 0x70})) << "the main window behind is passive";
}

TEST_F(MessageBoxTest, AnswersByButton) {
  struct Case {
    const char* name;
    uint16_t flags;
    void (*press)(MessageBoxTest&);
    uint16_t answer;
  };
  // ESC and the close icon answer cmCancel even where the box has no such button. The click cases
  // aim at the first of two buttons, which covers columns 27 to 39 of row 15; had the right click
  // pressed it, the answer would be cmYes.
  const Case cases[] = {
      {"ESC", 0x0C00, [](MessageBoxTest& t) { t.Press(kbEsc); }, cmCancel},
      {"Enter on the first", 0x0C00, [](MessageBoxTest& t) { t.Press(kbEnter); }, cmCancel},
      {"Tab, Enter", 0x0C00, [](MessageBoxTest& t) { t.Press(kbTab); t.Press(kbEnter); }, cmOK},
      {"hot key W", 0x0C00, [](MessageBoxTest& t) { t.input_.Type("w"); }, cmOK},
      {"Alt-N", 0x0303, [](MessageBoxTest& t) { t.Press(AltCode('N')); }, cmNo},
      {"click on Ja", 0x0303, [](MessageBoxTest& t) { t.input_.Click(30, 15); }, cmYes},
      {"right click, then ESC", 0x0303,
       [](MessageBoxTest& t) { t.input_.Click(30, 15, kRightButton); t.Press(kbEsc); }, cmCancel},
      {"close icon", 0x0801, [](MessageBoxTest& t) { t.input_.Click(24, 9); }, cmCancel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.press(*this);
    EXPECT_EQ(MessageBox("Text", c.flags), c.answer);
  }
}

}  // namespace
}  // namespace kelvo
