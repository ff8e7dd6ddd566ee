/*
 * Checks the menu bar, its drop-down boxes and the About box by queuing keys and clicks and then
 * comparing screen cells. One table of titles, hot letters, items and key texts gives the expected
 * layout, from which the positions of titles, borders and items are worked out. Run works through
 * the queued input until it is used up, and the screen it leaves is what gets compared. An open
 * box does not outlast a Run, so a test that goes on has to open its menu again.
 */
#include <vector>

#include "fullscreen/commands.h"
#include "tests/fullscreen/app_fixture.h"

namespace kelvo {
namespace {

struct Item {
  const char* name;  // CP437, without marks; nullptr for a separator line
  const char* key_text;
  int hot;  // index of the hot letter in the name
};

struct Menu {
  char hot_key;
  int column;  // screen column of the title's first cell, which is also the box's
  const char* title;
  std::vector<Item> items;
};

// The titles touch without a gap, so each column follows from the widths before it: 2 + 14 = 16,
// 16 + 9 = 25, 25 + 14 = 39. A longer title moves all the titles to its right.
const std::vector<Menu>& Menus() {
  static const std::vector<Menu> menus = {
      {'D', 2, "  Dateinamen  ",
       {{"Originaldatei ...", "Strg-O", 0},
        {"verschl\x81ss. Datei ...", "Strg-S", 3},
        {"entschl\x81ss. Datei ...", "Strg-N", 1},
        {"Dateibetrachter ...", "", 0},
        {nullptr, "", 0},
        {"Programm beenden", "Alt-X", 9}}},
      {'K', 16, "  Kelvo  ",
       {{"Verschl\x81sseln", "Alt-V", 0}, {"Entschl\x81sseln", "Alt-E", 0}, {"Pa\xE1wort ...", "Alt-P", 0}}},
      {'B', 25, "  Betrachten  ",
       {{"Originaldatei", "", 0},
        {"verschl\x81ss. Datei", "", 3},
        {"entschl\x81ss. Datei", "", 1},
        {"andere Datei ...", "", 0}}},
      {'H', 39, "  Hilfe  ",
       {{"Was ist Kelvo! ?", "", 0}, {"Kommandozeilenoptionen", "", 0}, {nullptr, "", 0}, {"About ...", "", 0}}},
  };
  return menus;
}

using MenusTest = AppTest;

TEST_F(MenusTest, BarTitles) {
  Run();
  EXPECT_EQ(Row(1).substr(0, 48), "   Dateinamen    Kelvo    Betrachten    Hilfe   ");
  for (const Menu& menu : Menus()) {
    // Two blanks lead each title, so the hot letter is two columns on: the K of the second menu
    // stands in column 18.
    EXPECT_EQ(At(menu.column + 2, 1), (Cell{static_cast<uint8_t>(menu.hot_key), 0x74})) << menu.hot_key;
    EXPECT_EQ(At(menu.column + 1, 1).attribute, 0x70);
  }
}

TEST_F(MenusTest, EachMenuWithItsItemsAndKeyTexts) {
  for (const Menu& menu : Menus()) {
    SCOPED_TRACE(menu.title);
    Press(AltCode(menu.hot_key));
    Run();
    // Fourteen columns are as wide as the longest title; the next line cuts them to this title's
    // own width.
    const std::string title = display_.screen().RowText(1, menu.column, menu.column + 13);
    EXPECT_EQ(title.substr(0, std::string(menu.title).size()), menu.title);
    EXPECT_EQ(At(menu.column + 1, 1).attribute, 0x20) << "the open title is highlighted";
    EXPECT_EQ(At(menu.column + 2, 1).attribute, 0x24);

    const int left = menu.column;  // the box's left border
    ASSERT_EQ(At(left, 2).character, 0xDA);
    // The table holds no box width, so the right border is found by walking along the top line to
    // its corner.
    int right = left + 1;
    while (right <= kScreenColumns && At(right, 2).character == 0xC4) ++right;
    ASSERT_EQ(At(right, 2).character, 0xBF);
    for (size_t i = 0; i < menu.items.size(); ++i) {
      const Item& item = menu.items[i];
      // Row 1 is the bar and row 2 the top border, so item 0 stands in row 3.
      const int row = 3 + static_cast<int>(i);
      const std::string inside = display_.screen().RowText(row, left + 1, right - 1);
      if (item.name == nullptr) {
        EXPECT_EQ(At(left, row).character, 0xC3);
        EXPECT_EQ(inside, std::string(inside.size(), '\xC4'));
        EXPECT_EQ(At(right, row).character, 0xB4);
        continue;
      }
      const std::string name = item.name, key = item.key_text;
      EXPECT_EQ(inside.substr(0, name.size() + 1), " " + name) << "item " << i;
      EXPECT_EQ(inside.substr(inside.size() - key.size() - 1), key + " ") << "item " << i;
      // The 4 are a blank before the name, a blank after the key text and at least two between
      // them: 17 + 6 + 4 = 27 for the first item.
      EXPECT_GE(inside.size(), name.size() + key.size() + 4);
      // A box opens with its first item highlighted, so only item 0 has the green background.
      const uint8_t face = i == 0 ? 0x20 : 0x70, hot = i == 0 ? 0x24 : 0x74;
      EXPECT_EQ(At(left + 2, row).attribute, item.hot == 0 ? hot : face) << "item " << i;
      // For "Programm beenden" in the first menu this is column 2 + 2 + 9 = 13, the b.
      EXPECT_EQ(At(left + 2 + item.hot, row).attribute, hot) << "item " << i;
    }
    const int bottom = 3 + static_cast<int>(menu.items.size());
    EXPECT_EQ(At(left, bottom).character, 0xC0);
    EXPECT_EQ(At(right + 1, bottom).attribute, 0x08) << "the box casts a shadow";
    // These two keys are only queued here; the next pass's Run, or the one after the loop, handles
    // them before anything else.
    Press(kbEsc);
    Press(kbEsc);
  }
  Run();
  EXPECT_EQ(At(2, 2).character, 0xB0) << "ESC twice closes the box and leaves the bar";
}

TEST_F(MenusTest, F10HighlightsTheBarAndArrowsWalkIt) {
  Press(kbF10);
  Run();
  EXPECT_EQ(At(4, 1).attribute, 0x24);
  EXPECT_EQ(At(2, 2).character, 0xB0) << "F10 opens no box";
  Press(kbF10);
  Press(kbRight);
  Press(kbDown);
  Run();
  EXPECT_EQ(display_.screen().RowText(3, 18, 30), "Verschl\x81sseln");
  Press(kbF10);
  Press(kbRight);
  Press(kbDown);
  // Left in an open box opens the neighbour's box at once, without another Down.
  Press(kbLeft);
  Run();
  EXPECT_EQ(display_.screen().RowText(3, 4, 20), "Originaldatei ...");
}

// Home and End in an open box go to its first and last item, past a separator.
TEST_F(MenusTest, HomeAndEndGoToTheFirstAndLastItem) {
  Press(AltCode('H'));
  Press(kbEnd);
  Run();
  // Column 42 is the second letter of the name, as the first has the hot colour. The separator
  // takes row 5, which puts "About ..." in row 6.
  EXPECT_EQ(At(42, 6).attribute, 0x20) << "\"About ...\" is highlighted";
  EXPECT_EQ(At(42, 3).attribute, 0x70);
  Press(AltCode('H'));  // the box closed when the script ran out
  Press(kbEnd);
  Press(kbHome);
  Run();
  EXPECT_EQ(At(42, 3).attribute, 0x20) << "the first item is highlighted";
  EXPECT_EQ(At(42, 6).attribute, 0x70);
  Press(AltCode('H'));
  Press(kbEnd);
  Press(kbEnter);
  Run();
  EXPECT_TRUE(ScreenShows(" Verschl\x81sselungssoftware "));
}

TEST_F(MenusTest, AltAOpensTheAboutBoxThoughTheMenuShowsNoKey) {
  Press(kbAltA);
  Run();
  EXPECT_TRUE(ScreenShows(" Verschl\x81sselungssoftware "));
  EXPECT_TRUE(ScreenShows(" \xAF Kelvo!  v2.1 pro \xAE"));
  EXPECT_EQ(At(33, 15).attribute, 0x2F) << "the Ok button has the focus";
  Press(kbAltA);
  Press(kbEnter);
  Run();
  // Searched without the blanks of the title, so the word may not be left anywhere on the screen.
  EXPECT_FALSE(ScreenShows("Verschl\x81sselungssoftware"));
  input_.Click(40, 1);  // "Hilfe"
  input_.Click(41, 6);  // "About ..."
  Run();
  EXPECT_TRUE(ScreenShows(" Verschl\x81sselungssoftware ")) << "the box is reused";
  input_.Click(40, 1);
  input_.Click(41, 6);
  Press(kbEsc);
  Run();
  EXPECT_FALSE(ScreenShows("Verschl\x81sselungssoftware"));
}

TEST_F(MenusTest, CommandsOfLaterRunsShowAPlaceholder) {
  Press(kbAltV);
  Run();
  // Only the title is compared; the text of the box is left open here.
  EXPECT_TRUE(ScreenShows(" Information "));
  Press(kbAltV);
  Press(kbEnter);
  Run();
  EXPECT_FALSE(ScreenShows(" Information "));
}

}  // namespace
}  // namespace kelvo
