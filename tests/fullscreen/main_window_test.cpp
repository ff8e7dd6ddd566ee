/*
 * Compares the main window cell by cell with its expected picture, and checks how it reacts to
 * keys and mouse. Each test queues input, runs the app until it quits or the script is used up,
 * and then reads the screen or the views. Several tests run the same app repeatedly, so state
 * carries over from one step to the next. Main and MainText count from 0 within the window, while
 * clicks, Row and At count from 1 on the screen: window row 17 is screen row 20.
 */
#include "fullscreen/commands.h"
#include "platform/views/menus.h"
#include "tests/fullscreen/app_fixture.h"

namespace kelvo {
namespace {

using MainWindowTest = AppTest;

TEST_F(MainWindowTest, FrameTitleAndShadow) {
  Run();
  // The extra parentheses keep the macro from splitting the braces at their comma. In an attribute
  // the high digit is the background and the low one the text colour.
  EXPECT_EQ(Main(0, 0), (Cell{0xC9, 0x7F}));  // active: double lines, white on grey
  EXPECT_EQ(Main(75, 0), (Cell{0xBB, 0x7F}));
  EXPECT_EQ(Main(0, 19), (Cell{0xC8, 0x7F}));
  EXPECT_EQ(Main(75, 19), (Cell{0xBC, 0x7F}));
  // The title with its blanks takes columns 30 to 45, which leaves 30 columns on either side of
  // the 76.
  EXPECT_EQ(MainText(30, 0, 16), "   Kelvo! 2.1   ");
  EXPECT_EQ(MainText(1, 0, 5), "\xCD\xCD\xCD\xCD\xCD") << "a window that cannot close has no icon";
  // The shadow: two columns at the right, one row below, dark grey over what lies beneath.
  EXPECT_EQ(Main(76, 1).attribute, 0x08);
  EXPECT_EQ(Main(77, 20).attribute, 0x08);
  EXPECT_EQ(Main(2, 20).attribute, 0x08);
  // The shadow is shifted by two columns and one row, so the first two columns below the window
  // and the cell to the right of its top row stay bare.
  EXPECT_EQ(Main(1, 20), (Cell{0xB0, 0x71})) << "the desktop pattern";
  EXPECT_EQ(Main(76, 0), (Cell{0xB0, 0x71}));
}

// One stretch of text with its expected colours. The default of -1 for `hot` matches no cell
// index, so such a text has a single attribute throughout.
struct Drawn {
  int x, y;
  const char* text;   // CP437
  uint8_t attribute;  // of every cell of the text, unless `hot` says otherwise
  int hot = -1;       // index of the hot-key cell, drawn in `hot_attribute`
  uint8_t hot_attribute = 0;
};

// The password button has the focus at the start, hence its 0x2F where the other buttons have
// 0x20. The blank stretch in row 18 is the place of the wipe mode buttons, which are absent while
// the delete box is unticked.
TEST_F(MainWindowTest, EveryControlAtItsBounds) {
  Run();
  const Drawn controls[] = {
      {3, 2, " KELVOED!.TXT                   ", 0x1F},  // 32 cells, (3,2)-(35,3)
      {36, 2, "\xDE", 0x72},
      {37, 2, "\x19", 0x20},
      {38, 2, "\xDD", 0x72},  // history button
      {40, 2, " -->  Originaldatei", 0x70, 6, 0x7E},
      {9, 3, "\x19", 0x70},
      {9, 6, "\x19", 0x70},
      {10, 6, " ", 0x7F},
      {11, 4, "  Verschl\x81sseln   ", 0x20, 2, 0x2E},  // 18-cell face
      {29, 4, "\xDC", 0x70},
      {11, 5, " \xDF", 0x70},
      {29, 5, "\xDF", 0x70},
      {3, 7, " KELVOED!.KLV ", 0x1F},
      {40, 7, " -->  verschl\x81sselte Datei", 0x70, 9, 0x7E},
      {9, 8, "\x19", 0x70},
      {9, 11, "\x19", 0x70},
      {11, 9, "  Entschl\x81sseln   ", 0x20, 2, 0x2E},
      {3, 12, "                                ", 0x1F},
      {40, 11,
       "     \xB3"
       "entschl\x81sselte Datei; wenn",
       0x70, 7, 0x7E},
      {40, 12, " --> \xB3leer = benutze Originalnamen", 0x70},
      {40, 13, "     \xB3(in .klv-Datei gespeichert)", 0x70},
      {15, 16, " [ ] im Hochsicherheitsmodus verschl\x81sseln", 0x30, 13, 0x3E},
      {15, 17, " [ ] Ausgangsdatei nach Bearbeitung l\x94schen", 0x30, 36, 0x3E},
      {25, 14, "  Pa\xE1wort setzen   ", 0x2F, 2, 0x2E},  // focused
      {44, 14, "\xDC", 0x70},
      {3, 18, "                                                                      ", 0x7F},
  };
  for (const Drawn& control : controls) {
    SCOPED_TRACE(testing::Message() << "at (" << control.x << "," << control.y << ")");
    const std::string text = control.text;
    EXPECT_EQ(MainText(control.x, control.y, static_cast<int>(text.size())), text);
    for (int i = 0; i < static_cast<int>(text.size()); ++i) {
      // For " -->  Originaldatei" at column 40 the hot index 6 is the "O": cell 46 must have 0x7E,
      // its neighbours 0x70.
      const uint8_t expected = i == control.hot ? control.hot_attribute : control.attribute;
      EXPECT_EQ(Main(control.x + i, control.y).attribute, expected) << "cell " << i;
    }
  }
}

TEST_F(MainWindowTest, WipeModeButtonsFollowTheDeleteBox) {
  // The three clicks of this test tick, untick and tick the box again.
  const int click_column = 15 + 2 + 2, click_row = 17 + 3;  // on DeleteBox's item
  input_.Click(click_column, click_row);
  Run();
  EXPECT_EQ(MainText(3, 18, 65),
            " ( ) nur l\x94schen  (\x07) mit 0 \x81"
            "berschreiben  ( ) Sicherheitsl\x94schen");
  EXPECT_EQ(Main(20, 18).attribute, 0x3F) << "the buttons take the focus, on their value";
  EXPECT_EQ(Main(3, 18).attribute, 0x30);
  EXPECT_EQ(Main(15 + 2, 17).character, 'X');

  // The value goes from 1 to 2 before the next click hides the buttons.
  Press(kbRight);  // Right: the third mode
  input_.Click(click_column, click_row);
  Run();
  EXPECT_EQ(MainText(3, 18, 20), std::string(20, ' ')) << "unticked, the buttons are gone";
  EXPECT_EQ(Main(3, 18).attribute, 0x7F);

  input_.Click(click_column, click_row);
  Run();
  // The buttons object lives on while it is out of the window, which is how its value survives.
  EXPECT_EQ(app_->views().WipeModeButtons->value, 2);
  EXPECT_EQ(Main(47, 18).character, 0x07) << "the choice was kept while hidden";
}

// Builds the app without the fixture, so that the options are in place before the window is made.
TEST(MainWindowPresets, WipeModeFromTheOptions) {
  struct Case {
    bool delete_option;
    WipeMode wipe_mode;
    uint16_t delete_box, wipe_buttons;
    bool buttons_shown;
  };
  // The mode counts only together with the deletion: kDeleteOnly without it leaves the buttons at
  // their preset 1, with it they stand at 0.
  for (const Case& c : {Case{false, WipeMode::kDeleteOnly, 0, 1, false},
                        Case{true, WipeMode::kSecurityWipe, 1, 2, true},
                        Case{true, WipeMode::kDeleteOnly, 1, 0, true}}) {
    SCOPED_TRACE(testing::Message()
                 << "delete " << c.delete_option << " mode " << static_cast<int>(c.wipe_mode));
    // Declared ahead of the app and therefore destroyed after it, since the app works on both.
    MemoryDisplay display;
    ScriptedInput input;
    Options options;
    options.DeleteOption = c.delete_option;
    options.WipeModeOption = c.wipe_mode;
    TCipherApp app(display, input, std::move(options), nullptr, nullptr);
    // With no input queued, the app draws, asks for an event and leaves Run by the exception. Its
    // views can still be read because the app itself is alive.
    EXPECT_THROW(app.Run(), ScriptExhausted);
    EXPECT_EQ(app.views().DeleteBox->value, c.delete_box);
    EXPECT_EQ(app.views().WipeModeButtons->value, c.wipe_buttons);
    EXPECT_EQ(app.views().MainWindow->Contains(*app.views().WipeModeButtons), c.buttons_shown);
  }
}

// The last, plain left click at the same place proves that the earlier ones did hit the box and
// were ignored for their buttons.
TEST_F(MainWindowTest, RightAndMiddleClicksDoNothing) {
  input_.Click(19, 20, kRightButton);
  input_.Click(19, 20, kMiddleButton);
  input_.Click(19, 20, kLeftButton | kRightButton);
  Run();
  EXPECT_EQ(app_->views().DeleteBox->value, 0);
  input_.Click(19, 20, kLeftButton);
  Run();
  EXPECT_EQ(app_->views().DeleteBox->value, 1);
}

TEST_F(MainWindowTest, EscapeDoesNothing) {
  Run();
  // Taken after a first run, so the window is already drawn, and kept as a copy because the
  // display goes on changing.
  const CellScreen before = display_.screen();
  Press(kbEsc);
  // Run gives true when the app has ended and false when only the script has.
  EXPECT_FALSE(Run());
  EXPECT_TRUE(app_->desktop().Contains(*app_->views().MainWindow));
  for (int row = 1; row <= kScreenRows; ++row) EXPECT_EQ(Row(row), before.RowText(row));
  EXPECT_EQ(Main(0, 0), (Cell{0xC9, 0x7F}));
}

// The text cursor shows which kind of control has the focus: it is visible in an input line and
// hidden on a button.
TEST_F(MainWindowTest, TabOrderIsInsertionOrder) {
  Press(kbTab);  // from PasswordButton, the last, round to OriginalNameLine
  Run();
  EXPECT_EQ(display_.cursor_row(), 2 + 3);
  EXPECT_TRUE(display_.cursor_visible());
  // Column 4 is the first character of the name, behind the blank at column 3.
  EXPECT_EQ(Main(4, 2).attribute, 0x2F) << "the line's text is selected";
  Press(kbShiftTab);
  Run();
  EXPECT_FALSE(display_.cursor_visible());
  EXPECT_EQ(Main(26, 14).attribute, 0x2F);
}

TEST_F(MainWindowTest, LabelHotKeyFocusesItsLine) {
  // Alt-S belongs to the label of the enciphered name, whose hot key is the "s" in the middle of
  // the word. Focus gained this way selects the whole line, so the first typed character replaces
  // it.
  Press(AltCode('S'));
  input_.Type("x.klv");
  Run();
  EXPECT_EQ(app_->views().EncipheredNameLine->text(), "x.klv")
      << "typing replaced the selected name";
  EXPECT_EQ(Main(40, 7).attribute, 0x7F) << "the label of the focused line is bright";
}

TEST_F(MainWindowTest, StatusLine) {
  Run();
  // The items take 35 columns, and 45 blanks fill the row up to 80.
  EXPECT_EQ(Row(25), " Alt-X Beenden  F10 Men\x81  F1 Hilfe " + std::string(45, ' '));
  // The columns are the first and last of each key name and the cells next to them, so a highlight
  // that is too long or too short shows up.
  const struct {
    int column;
    uint8_t attribute;
  } cells[] = {{1, 0x70},  {2, 0x74},  {6, 0x74},  {7, 0x70},  {17, 0x74}, {19, 0x74},
               {20, 0x70}, {27, 0x74}, {28, 0x74}, {29, 0x70}, {80, 0x70}};
  for (const auto& cell : cells)
    EXPECT_EQ(At(cell.column, 25).attribute, cell.attribute) << cell.column;
}

// The press and the release must both fall on one item, but not on the same cell: down at 3 and up
// at 14 still quits.
TEST_F(MainWindowTest, OnlyALeftClickReleasedOnTheSameItemRunsAStatusCommand) {
  // "~Alt-X~ Beenden" spans columns 1 to 15, "~F10~ Men\x81" 16 to 25.
  struct Case {
    const char* name;
    uint8_t buttons;
    int down_column, down_row;
    int up_column, up_row;  // 0: no release
    bool quits;
  };
  const Case cases[] = {
      {"left click", kLeftButton, 3, 25, 3, 25, true},
      {"left, released elsewhere on the item", kLeftButton, 3, 25, 14, 25, true},
      {"right click", kRightButton, 3, 25, 3, 25, false},
      {"middle click", kMiddleButton, 3, 25, 3, 25, false},
      {"press alone", kLeftButton, 3, 25, 0, 0, false},
      {"released on another item", kLeftButton, 3, 25, 18, 25, false},
      {"released off the line", kLeftButton, 3, 25, 3, 24, false},
      {"pressed off the line", kLeftButton, 3, 24, 3, 25, false},
  };
  for (const Case& c : cases) {
    // The app is new for each case, but the input queue is shared, which is why the loop ends by
    // emptying it.
    Start({});
    input_.MouseDown(c.down_column, c.down_row, c.buttons);
    if (c.up_column != 0) input_.MouseUp(c.up_column, c.up_row, c.buttons);
    EXPECT_EQ(Run(), c.quits) << c.name;
    while (input_.KeyWaiting()) input_.ReadKey();  // what a quit left unread
  }
}

// `how` becomes part of the test's name, and `script` queues the input. A lambda without captures
// converts to the plain function pointer.
struct QuitCase {
  const char* how;
  void (*script)(AppTest&);
};

// A class of its own because TEST_P needs the parameter interface in addition to the app fixture.
class QuitTest : public AppTest, public testing::WithParamInterface<QuitCase> {};

TEST_P(QuitTest, EndsAtOnce) {
  GetParam().script(*this);
  EXPECT_TRUE(Run());
}

// The last argument names each test after `how`, so these words must be unique and made of
// letters, digits or underscores only.
INSTANTIATE_TEST_SUITE_P(Ways, QuitTest,
                         testing::Values(QuitCase{"AltX", [](AppTest& t) { t.Press(kbAltX); }},
                                         QuitCase{"Menu",
                                                  [](AppTest& t) {
                                                    // Opens the menu; the letter typed next picks the
                                                    // entry in it.
                                                    t.Press(AltCode('D'));
                                                    t.input_.Type("b");
                                                  }},
                                         QuitCase{"StatusClick",
                                                  [](AppTest& t) { t.input_.Click(3, 25); }}),
                         [](const auto& info) { return std::string(info.param.how); });

}  // namespace
}  // namespace kelvo
