#include <gtest/gtest.h>

#include "platform/console/headless_console.h"
#include "platform/console/key_codes.h"
#include "platform/views/app.h"
#include "platform/views/dialogs.h"
#include "platform/views/help.h"

namespace kelvo {
namespace {

TEST(WrapText, BreaksAtBlanksAndCarriageReturns) {
  const struct {
    const char* text;
    int width;
    std::vector<std::string> lines;
  } cases[] = {
      {"\x19\x19\x19", 1, {"\x19", "\x19", "\x19"}},
      {"eins zwei drei", 9, {"eins zwei", "drei"}},
      {"eins zwei drei", 8, {"eins", "zwei", "drei"}},
      {"a\rb\r\rc", 10, {"a", "b", "", "c"}},
      {"a\r\nb", 10, {"a", "b"}},
      {"abcdefgh", 3, {"abc", "def", "gh"}},
      {"", 5, {""}},
  };
  for (const auto& c : cases) EXPECT_EQ(WrapText(c.text, c.width), c.lines) << c.text;
}

// The last column of a help viewer 20 x 6 drawn at the screen's top left, top to bottom.
std::string HelpScrollColumn(int lines, uint16_t key_code = kbNoKey) {
  HelpViewer viewer(Rect(0, 0, 20, 6), std::vector<std::string>(lines, std::string(30, 'x')));
  if (key_code != kbNoKey) {
    Event event;
    event.what = Event::Kind::kKeyDown;
    event.key_code = key_code;
    viewer.HandleEvent(event);
  }
  CellScreen screen;
  DrawContext context(screen, Point{0, 0}, Rect(0, 0, 20, 6));
  viewer.Draw(context);
  std::string column;
  for (int row = 1; row <= 6; ++row) column += static_cast<char>(screen.At(20, row).character);
  return column;
}

TEST(HelpViewer, ALongTopicHasAScrollBarThatFollowsTheText) {
  EXPECT_EQ(HelpScrollColumn(6), "      ") << "a topic that fits";
  EXPECT_EQ(HelpScrollColumn(7), "\x1E\xFE\xB1\xB1\xB1\x1F");
  EXPECT_EQ(HelpScrollColumn(40, kbEnd), "\x1E\xB1\xB1\xB1\xFE\x1F");
  EXPECT_EQ(HelpScrollColumn(40, kbPgDn), "\x1E\xFE\xB1\xB1\xB1\x1F") << "6 of 34 lines down";
  // The text stops short of the bar.
  HelpViewer viewer(Rect(0, 0, 20, 6), std::vector<std::string>(7, std::string(30, 'x')));
  CellScreen screen;
  DrawContext context(screen, Point{0, 0}, Rect(0, 0, 20, 6));
  viewer.Draw(context);
  EXPECT_EQ(screen.RowText(1, 1, 20), " " + std::string(18, 'x') + "\x1E");
}

TEST(ListBox, ACutTextEndsInAMarker) {
  ListBox list(Rect(0, 0, 12, 3));  // room for 10 characters between one blank each side
  list.SetItems({"exactly-10", "eleven-long", "a-much-longer-name.klv"});
  CellScreen screen;
  DrawContext context(screen, Point{0, 0}, Rect(0, 0, 12, 3));
  list.Draw(context);
  EXPECT_EQ(screen.RowText(1, 1, 12), " exactly-10 ");
  EXPECT_EQ(screen.RowText(2, 1, 12), " eleven-... ");
  EXPECT_EQ(screen.RowText(3, 1, 12), " a-much-... ");
}

TEST(KeyCodes, ConsoleKeysBecomeTurboVisionCodes) {
  const struct {
    Key key;
    uint16_t code;
  } cases[] = {
      {{0x0D, 0}, kbEnter},      {{0x1B, 0}, kbEsc},  {{0x09, 0}, kbTab},   {{0, 0x0F}, kbShiftTab},
      {{0x08, 0}, kbBack},       {{' ', 0}, kbSpace}, {{0x0F, 0}, kbCtrlO}, {{0x13, 0}, kbCtrlS},
      {{0x0E, 0}, kbCtrlN},      {{0, 0x2D}, kbAltX}, {{0, 0x1E}, kbAltA},  {{0, 0x3B}, kbF1},
      {{0, 0x44}, kbF10},        {{'a', 0}, 0x0061},  {{0x81, 0}, 0x0081},  {{0x15, 0}, 0x1615},
      {{0x15, 0, true}, 0x0015},  // §, which has the code of Ctrl+U
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KeyCodeOf(c.key), c.code) << std::hex << int{c.key.character} << " " << int{c.key.scan_code};
  }
  EXPECT_EQ(AltCode('x'), 0x2D00);
  EXPECT_EQ(AltCode('-'), 0);
}

class ViewsTest : public ::testing::Test {
 protected:
  ViewsTest() { program_.Init(); }

  // Runs `view` modally until the script is used up or it ends; its command, or 0.
  uint16_t Exec(View& view) {
    try {
      return program_.ExecView(program_.desktop(), view);
    } catch (const ScriptExhausted&) {
      return 0;
    }
  }

  MemoryDisplay display_;
  ScriptedInput input_;
  Program program_{display_, input_};
};

TEST_F(ViewsTest, FocusByInsertionTabAndRemoval) {
  Dialog dialog(Rect(0, 0, 30, 10), "t");
  Button& first = dialog.Own(std::make_unique<Button>(Rect(1, 1, 10, 3), "~E~ins", cmYes, false));
  dialog.Own(std::make_unique<StaticText>(Rect(1, 4, 10, 5), "text"));
  Button& second = dialog.Own(std::make_unique<Button>(Rect(12, 1, 21, 3), "~Z~wei", cmNo, false));
  EXPECT_EQ(dialog.current(), &second) << "the selectable view inserted last has the focus";
  dialog.FocusNext(true);
  EXPECT_EQ(dialog.current(), &first) << "Tab wraps round, over views that cannot take it";
  dialog.FocusNext(false);
  EXPECT_EQ(dialog.current(), &second);
  CheckBoxes extra(Rect(1, 6, 20, 7), {"~x~"});
  dialog.Insert(extra);
  EXPECT_EQ(dialog.current(), &extra);
  dialog.Remove(extra);
  EXPECT_EQ(dialog.current(), &second);
}

TEST_F(ViewsTest, ModalDialogEndsWithItsButtonsCommand) {
  Dialog dialog(Rect(0, 0, 30, 10), "t");
  dialog.Own(std::make_unique<Button>(Rect(1, 1, 10, 3), "~E~ins", cmYes, false));
  dialog.Own(std::make_unique<Button>(Rect(12, 1, 21, 3), "~Z~wei", cmNo, true));
  dialog.SelectFirst();
  input_.Type("z");
  EXPECT_EQ(Exec(dialog), cmNo);
  input_.Press(Key{kEnterCharacter, 0});
  EXPECT_EQ(Exec(dialog), cmYes) << "Enter presses the focused button before the default one";
  EXPECT_FALSE(program_.desktop().Contains(dialog));
}

TEST_F(ViewsTest, InputLineEditing) {
  Dialog dialog(Rect(0, 0, 30, 5), "t");
  InputLine& line = dialog.Own(std::make_unique<InputLine>(Rect(1, 1, 11, 2), 12));
  line.SetText("alt");
  const struct {
    const char* name;
    std::vector<Key> keys;
    const char* text;
  } cases[] = {
      {"typing replaces the selection", {{'n', 0}, {'e', 0}, {'u', 0}}, "neu"},
      {"a cursor key keeps it", {{0, 0x47}, {'x', 0}}, "xalt"},
      {"backspace clears the selection", {{0x08, 0}}, ""},
      {"delete at the start", {{0, 0x47}, {0, 0x53}}, "lt"},
      {"at most 12 characters", {{'1', 0}, {'2', 0}, {'3', 0}, {'4', 0}, {'5', 0}, {'6', 0}, {'7', 0},
                                 {'8', 0}, {'9', 0}, {'0', 0}, {'a', 0}, {'b', 0}, {'c', 0}},
       "1234567890ab"},
  };
  for (const auto& c : cases) {
    line.SetText("alt");
    for (const Key& key : c.keys) input_.Press(key);
    Exec(dialog);
    EXPECT_EQ(line.text(), c.text) << c.name;
  }
  EXPECT_EQ(display_.screen().RowText(3, 3, 10), "67890ab ") << "scrolled to the cursor";
  EXPECT_EQ(display_.screen().At(2, 3).character, 0x11) << "an arrow marks text to the left";

  // A shorter text typed over it shows from its start, with no arrow left.
  line.SetText("1234567890ab");
  input_.Type("xyz");
  Exec(dialog);
  EXPECT_EQ(line.text(), "xyz");
  EXPECT_EQ(display_.screen().RowText(3, 2, 11), " xyz      ");
  // So does one left by Backspace.
  line.SetText("");
  input_.Type("1234567890ab");
  Exec(dialog);
  EXPECT_EQ(display_.screen().RowText(3, 2, 11), " 123456   ");
}

TEST_F(ViewsTest, InputLineRefusesAnUnknownSequenceWithABeep) {
  Dialog dialog(Rect(0, 0, 30, 5), "t");
  InputLine& line = dialog.Own(std::make_unique<InputLine>(Rect(1, 1, 11, 2), 12));
  line.SetText("alt");
  input_.Press(kUnknownKey);  // the selection stays: a key typed next replaces it
  input_.Type("neu");
  Exec(dialog);
  EXPECT_EQ(line.text(), "neu");
  EXPECT_EQ(display_.bells(), 1);
}

TEST_F(ViewsTest, ColoursComeThroughThePaletteChain) {
  Dialog dialog(Rect(0, 0, 30, 5), "t");
  Button& button = dialog.Own(std::make_unique<Button>(Rect(1, 1, 10, 3), "b", cmOK, false));
  program_.desktop().Insert(dialog);
  EXPECT_EQ(button.GetColor(1), 0x20);  // normal button
  EXPECT_EQ(button.GetColor(2), 0x2B);  // default button
  EXPECT_EQ(button.GetColor(5), 0x2E);  // hot key
  EXPECT_EQ(dialog.frame().GetColor(3), 0x7F);
  EXPECT_EQ(program_.desktop().subviews()[0]->GetColor(1), 0x71) << "the desktop pattern";
  program_.desktop().Remove(dialog);
}

TEST_F(ViewsTest, HistoryListRemembersWhatTheLineHeld) {
  Dialog dialog(Rect(0, 0, 40, 12), "t");
  InputLine& line = dialog.Own(std::make_unique<InputLine>(Rect(1, 1, 21, 2), 40));
  dialog.Own(std::make_unique<History>(Rect(21, 1, 24, 2), line, 7));
  dialog.Own(std::make_unique<Button>(Rect(1, 5, 10, 7), "b", cmOK, false));
  line.Focus();
  input_.Type("erste");
  input_.Press(Key{'\t', 0});  // leaving the line records its text
  input_.Press(Key{'\t', 0});
  input_.Type("zweite");
  input_.PressExtended(0x50);  // Down opens the list, newest first
  input_.PressExtended(0x50);
  input_.Press(Key{kEnterCharacter, 0});
  dialog.SelectFirst();
  Exec(dialog);
  EXPECT_EQ(line.text(), "erste");
  EXPECT_EQ(TheHistoryLists().Entries(7), (std::vector<std::string>{"erste", "zweite"}));
}


}  // namespace
}  // namespace kelvo
