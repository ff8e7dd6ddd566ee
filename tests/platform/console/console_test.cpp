/*
 * Tests the console layer from the drawing model down to a real terminal. The first group runs a
 * Console on a display in memory with scripted keys and checks cells, cursor, bells and the lines
 * read. Tables then check how curses codes become BIOS keys and which line-drawing letters the
 * frame characters get. The last group opens NcursesTerminal on a pseudo terminal in child
 * processes and inspects the bytes sent. Positions count from 1: cursor calls are relative to the
 * current window, while At and RowText take screen positions.
 */
#include "platform/console/console.h"

#include <curses.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/console/curses_keys.h"
#include "platform/console/headless_console.h"
#include "platform/console/line_drawing.h"
#include "platform/console/ncurses_terminal.h"
#include "platform/os/code_page.h"
#include "tests/platform/console/key_sequences.h"
#include "tests/platform/console/pseudo_terminal.h"
#include "tests/platform/platform_test_support.h"

namespace kelvo {
namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  MemoryDisplay display_;
  ScriptedInput input_;
  // Declared after the display and the input because members are initialised in order of
  // declaration and this one is built from both.
  Console console_{display_, input_};

  // The console's own picture, which changes with each write. What display_ holds lags behind
  // until the console shows it, for example when a key is read.
  const CellScreen& screen() const { return console_.screen(); }
};

struct Window {
  int left, top, right, bottom;
};

// Both columns are inclusive: from 1 to 6 compares six characters.
struct ExpectedRow {
  int row, from, to;
  std::string text;
};

// The window is set first and the starting position counts inside it, as do where_x and where_y,
// while the expected rows are screen positions.
struct WriteCase {
  const char* name;
  Window window;
  int column, row;  // GotoXY before writing
  std::string text;
  std::vector<ExpectedRow> rows;  // screen positions
  int where_x, where_y;
};

TEST_F(ConsoleTest, WriteWrapsAtTheWindowEdge) {
  // In "inside a window" column 50 of a window starting at 15 is screen column 64. Seven
  // characters fit up to column 70, and "789" continues at column 15 of the next row, leaving the
  // cursor at 4, 2. In "exactly 80 then line end" the 80th character already moves the cursor to
  // row 2, so the line end leads on to row 3. A line feed also returns to the window's first
  // column, and a carriage return stays in its row.
  const WriteCase cases[] = {
      {"short text", {1, 1, 80, 25}, 3, 2, "abc", {{2, 1, 6, "  abc "}}, 6, 2},
      {"past column 80",
       {1, 1, 80, 25},
       1,
       1,
       std::string(80, 'a') + "bcd",
       {{1, 1, 80, std::string(80, 'a')}, {2, 1, 4, "bcd "}},
       4,
       2},
      {"exactly 80 then line end",
       {1, 1, 80, 25},
       1,
       1,
       std::string(80, 'a') + "\n",
       {{2, 1, 80, std::string(80, ' ')}},
       1,
       3},
      {"inside a window",
       {15, 7, 70, 22},
       50,
       1,
       "0123456789",
       {{7, 63, 72, " 0123456  "}, {8, 13, 19, "  789  "}},
       4,
       2},
      {"line feed",
       {15, 7, 70, 22},
       3,
       1,
       "ab\ncd",
       {{7, 15, 18, "  ab"}, {8, 15, 18, "cd  "}},
       3,
       2},
      {"carriage return", {1, 1, 80, 25}, 1, 1, "abc\rX", {{1, 1, 4, "Xbc "}}, 2, 1},
      {"bell prints nothing", {1, 1, 80, 25}, 1, 1, "a\ab", {{1, 1, 3, "ab "}}, 3, 1},
      {"high bytes as they are", {1, 1, 80, 25}, 1, 1, "M\x81ller", {{1, 1, 6, "M\x81ller"}}, 7, 1},
  };
  // Each case gets a fresh console, so no window, colour or text carries over.
  for (const WriteCase& c : cases) {
    MemoryDisplay display;
    ScriptedInput input;
    Console console(display, input);
    console.Window(c.window.left, c.window.top, c.window.right, c.window.bottom);
    console.GotoXY(c.column, c.row);
    console.Write(c.text);
    for (const ExpectedRow& r : c.rows) {
      // Compared as hex, which keeps code page bytes readable in a failure message.
      EXPECT_EQ(Hex(console.screen().RowText(r.row, r.from, r.to)), Hex(r.text))
          << c.name << ", row " << r.row;
    }
    EXPECT_EQ(console.WhereX(), c.where_x) << c.name;
    EXPECT_EQ(console.WhereY(), c.where_y) << c.name;
  }
}

TEST_F(ConsoleTest, BellRingsTheDisplay) {
  console_.Write("\a");
  console_.Bell();
  EXPECT_EQ(display_.bells(), 2);
}

TEST_F(ConsoleTest, ScrollingMovesOnlyTheWindow) {
  // That is 1999 characters. One more would fill the last cell and scroll the whole screen.
  console_.Write(std::string(80 * 25 - 1, '#'));  // everything but the bottom right corner
  console_.Window(10, 5, 20, 7);
  console_.TextBackground(kBlue);
  console_.ClrScr();
  console_.WriteLn("one");
  console_.WriteLn("two");
  console_.Write("three");
  // Changed just before the line feed that scrolls, to show which colour the new bottom row
  // receives.
  console_.TextBackground(kRed);
  console_.Write("\nfour");

  // Columns 9 to 21 are the 11 columns of the window plus one on each side, so a scroll that
  // reaches too far would disturb a '#'.
  EXPECT_EQ(screen().RowText(4, 9, 21), std::string(13, '#'));
  // The window has three rows, so the fourth line pushes "one" out and "two" moves up to the top.
  EXPECT_EQ(screen().RowText(5, 9, 21), "#two        #");
  EXPECT_EQ(screen().RowText(6, 9, 21), "#three      #");
  EXPECT_EQ(screen().RowText(7, 9, 21), "#four       #");
  EXPECT_EQ(screen().RowText(8, 9, 21), std::string(13, '#'));
  EXPECT_EQ(screen().At(10, 6).Background(), kBlue);  // moved up with its row
  EXPECT_EQ(screen().At(20, 7).Background(), kRed);   // the new row, in the colour of the scroll
  EXPECT_EQ(screen().At(9, 7).attribute, 0x07);
  EXPECT_EQ(console_.WhereX(), 5);
  EXPECT_EQ(console_.WhereY(), 3);
}

TEST_F(ConsoleTest, WritingTheLastCellOfTheScreenScrolls) {
  console_.Write("top");
  console_.GotoXY(80, 25);
  console_.Write("x");
  // Filling the corner scrolls at once, without waiting for another character: "top" is lost, the
  // x moves up to row 24, and the cursor stands at the start of an empty row 25.
  EXPECT_EQ(screen().RowText(1, 1, 3), "   ");
  EXPECT_EQ(screen().At(80, 24).character, 'x');
  EXPECT_EQ(screen().RowText(25), std::string(80, ' '));
  EXPECT_EQ(console_.WhereX(), 1);
  EXPECT_EQ(console_.WhereY(), 25);
}

TEST_F(ConsoleTest, InvalidWindowAndPositionsAreIgnored) {
  console_.Window(10, 5, 20, 7);
  console_.GotoXY(4, 2);
  // Each window breaks one rule: left below 1, right beyond 80, bottom beyond 25, left past right,
  // top below bottom.
  for (Window w : {Window{0, 1, 80, 25}, Window{1, 1, 81, 25}, Window{1, 1, 80, 26},
                   Window{20, 5, 10, 7}, Window{10, 7, 20, 5}}) {
    console_.Window(w.left, w.top, w.right, w.bottom);
  }
  // The window is 11 columns by 3 rows, so column 12, row 4 and column 0 each fall just outside
  // it.
  console_.GotoXY(12, 1);
  console_.GotoXY(1, 4);
  console_.GotoXY(0, 1);
  EXPECT_EQ(console_.WhereX(), 4);
  EXPECT_EQ(console_.WhereY(), 2);
  console_.Write("x");
  // Column 4 from left edge 10 is 13, and row 2 from top edge 5 is 6, so the first window is still
  // in force after the refused calls.
  EXPECT_EQ(screen().At(13, 6).character, 'x');
}

struct ColourCase {
  std::vector<std::pair<char, uint8_t>> calls;  // 'f' TextColor, 'b' TextBackground
  uint8_t attribute;
};

TEST_F(ConsoleTest, AttributeFromTextColorAndBackground) {
  // The foreground is in bits 0 to 3, the background in bits 4 to 6 and the blink in bit 7. Yellow
  // 0x0E on blue 0x10 gives 0x1E, and blinking adds 0x80 for 0x9E. A new foreground replaces the
  // blink as well, so light red after blinking yellow is plain 0x0C. Background 9 is cut to 1,
  // which gives 0x17.
  const ColourCase cases[] = {
      {{}, 0x07},
      {{{'b', kBlue}, {'f', kYellow}}, 0x1E},
      {{{'b', kBlue}, {'f', kYellow + kBlink}}, 0x9E},
      {{{'f', kYellow + kBlink}, {'b', kBlue}}, 0x9E},  // the background keeps the blink
      {{{'f', kYellow + kBlink}, {'f', kLightRed}}, 0x0C},
      {{{'b', kLightGray}, {'f', kWhite}}, 0x7F},
      {{{'b', kBlue}, {'b', kBlack}}, 0x07},
      {{{'b', 9}}, 0x17},     // backgrounds are 0..7
      {{{'f', 0x7F}}, 0x0F},  // only the colour and the blink bit of a foreground
  };
  for (const ColourCase& c : cases) {
    MemoryDisplay display;
    ScriptedInput input;
    Console console(display, input);
    std::string calls;
    for (auto [kind, colour] : c.calls) {
      if (kind == 'f') {
        console.TextColor(colour);
      } else {
        console.TextBackground(colour);
      }
      calls += kind + std::to_string(colour) + " ";
    }
    // Colours are stored with each written cell, so a character has to be written before the
    // attribute can be read.
    console.Write("x");
    EXPECT_EQ(console.screen().At(1, 1).attribute, c.attribute) << calls;
  }
}

TEST_F(ConsoleTest, ClrScrFillsTheWindowInTheCurrentColours) {
  console_.Write("outside");
  console_.Window(15, 7, 70, 22);
  console_.Write("inside");
  console_.TextBackground(kBlue);
  console_.TextColor(kYellow + kBlink);
  console_.GotoXY(5, 5);
  console_.ClrScr();

  EXPECT_EQ(console_.WhereX(), 1);
  EXPECT_EQ(console_.WhereY(), 1);
  EXPECT_EQ(screen().RowText(1, 1, 7), "outside");
  // Two opposite corners of the window, each with its neighbours just outside, which catches a
  // fill that is one column or row too large or too small.
  for (auto [column, row, attribute] : {std::tuple{15, 7, 0x9E},
                                        {70, 22, 0x9E},
                                        {14, 7, 0x07},
                                        {71, 22, 0x07},
                                        {15, 6, 0x07},
                                        {70, 23, 0x07}}) {
    EXPECT_EQ(screen().At(column, row).attribute, attribute) << column << "," << row;
    EXPECT_EQ(screen().At(column, row).character, ' ') << column << "," << row;
  }
}

TEST_F(ConsoleTest, CellColourFields) {
  const Cell cell{'x', 0x9E};
  EXPECT_EQ(cell.Foreground(), kYellow);
  EXPECT_EQ(cell.Background(), kBlue);
  EXPECT_TRUE(cell.Blinks());
  // 0x7F has every bit but the top one, so a full background does not count as blinking.
  EXPECT_FALSE((Cell{'x', 0x7F}).Blinks());
}

struct LineCase {
  const char* name;
  std::vector<Key> keys;  // Enter is added
  size_t max_length;
  std::string line;
  std::string echo;  // row 3 from column 10, where the line starts
};

// Makes plain character keys with scan code 0. The cast to uint8_t keeps bytes above 0x7F from
// turning negative, and control codes made here count as control keys, not as typed characters.
std::vector<Key> Keys(std::string_view cp437) {
  std::vector<Key> keys;
  for (char c : cp437) keys.push_back(Key{static_cast<uint8_t>(c), 0});
  return keys;
}

std::vector<Key> Concat(std::vector<Key> a, const std::vector<Key>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A console of its own whose keyboard holds `keys` and then Enter.
struct ScriptedConsole {
  explicit ScriptedConsole(const std::vector<Key>& keys) {
    for (Key key : keys) input.Press(key);
    // Without a closing Enter a line read would run past the end of the script, and reading from
    // an empty script throws ScriptExhausted.
    input.Type("\r");
  }
  MemoryDisplay display;
  ScriptedInput input;
  Console console{display, input};
};

// A run looks for Ctrl-C among the keys typed so far; the others are read later, in order, as
// if nobody had looked.
TEST_F(ConsoleTest, InterruptTypedTakesCtrlCAndKeepsTheOtherKeys) {
  EXPECT_FALSE(console_.InterruptTyped());
  input_.Type("ab");
  EXPECT_FALSE(console_.InterruptTyped());
  input_.PressExtended(0x3B);
  // The literal is split because the c after \x03 is a hex digit and would join the escape.
  input_.Type(
      "\x03"
      "c\r");
  EXPECT_TRUE(console_.InterruptTyped());
  EXPECT_FALSE(console_.InterruptTyped()) << "one Ctrl-C answers once";
  EXPECT_TRUE(console_.KeyPressed());
  // The keys typed around the Ctrl-C come out in their old order, including the function key,
  // which still takes two reads.
  EXPECT_EQ(console_.ReadKey(), 'a');
  EXPECT_EQ(console_.ReadCharacter(), 'b');
  EXPECT_EQ(console_.ReadKey(), 0);
  EXPECT_EQ(console_.ReadKey(), 0x3B);
  EXPECT_EQ(console_.ReadLine(), "c");

  // Its code is that of Ctrl-C. Only the third field, which marks a typed character, keeps it from
  // counting as an interrupt.
  input_.Press(Key{kInterruptCharacter, 0, true});  // the heart, typed as a character
  EXPECT_FALSE(console_.InterruptTyped());
}

// Where a program asks for it, a Ctrl-C read ends it as SIGINT does.
TEST_F(ConsoleTest, EndOnInterruptEndsTheProgramAtACtrlCRead) {
  console_.EndOnInterrupt();
  // The first read returns the a as usual, so it is the second one that must end the process.
  input_.Type("a\x03");
  EXPECT_EXIT(
      {
        signal(SIGINT, SIG_DFL);  // as if from a terminal, not a background job
        console_.ReadKey();
        console_.ReadKey();
      },
      ::testing::KilledBySignal(SIGINT), "");
}

TEST_F(ConsoleTest, ReadLineEditsAndEchoes) {
  const Key left{0, 0x4B};
  // In "limit, then backspace makes room" the f is refused at length 5, the backspace takes off
  // the e, g fills the place and h is refused again, which gives "abcdg". Escape empties the line
  // and typing goes on from the start. Some literals are split where a hex digit follows an
  // escape.
  const LineCase cases[] = {
      {"plain", Keys("abc"), 126, "abc", "abc   "},
      {"backspace", Keys("abc\b\bX"), 126, "aX", "aX    "},
      {"backspace on an empty line", Keys("\b\bab"), 126, "ab", "ab    "},
      {"escape clears",
       Keys("abc\x1b"
            "de"),
       126, "de", "de    "},
      {"escape, then nothing", Keys("abc\x1b"), 126, "", "      "},
      {"limit", Keys("abcdefg"), 5, "abcde", "abcde "},
      {"limit, then backspace makes room", Keys("abcdef\bgh"), 5, "abcdg", "abcdg "},
      {"extended keys ignored", Concat(Concat(Keys("a"), {left, Key{0, 0x3B}}), Keys("b")), 126,
       "ab", "ab    "},
      {"control characters ignored",
       Keys("a\tb\x01"
            "c"),
       126, "abc", "abc   "},
      {"code page characters kept", Keys("M\x81ller \xE1"), 126, "M\x81ller \xE1",
       "M\x81ller \xE1"},
      {"zero length", Keys("abc"), 0, "", "      "},
  };
  for (const LineCase& c : cases) {
    ScriptedConsole scripted(c.keys);
    Console& console = scripted.console;
    ScriptedInput& input = scripted.input;
    console.GotoXY(10, 3);
    EXPECT_EQ(Hex(console.ReadLine(c.max_length)), Hex(c.line)) << c.name;
    // RowText includes its last column, so 9 plus the echo length ends exactly at the last
    // expected character. The trailing blanks show that erased characters are gone from the
    // screen.
    EXPECT_EQ(Hex(console.screen().RowText(3, 10, 9 + c.echo.size())), Hex(c.echo)) << c.name;
    EXPECT_EQ(console.WhereX(), 10 + static_cast<int>(c.line.size())) << c.name;
    EXPECT_EQ(console.WhereY(), 3) << c.name;
    EXPECT_FALSE(input.KeyWaiting()) << c.name << ": keys after Enter were taken";
  }
}

TEST_F(ConsoleTest, ReadLineEchoesInTheCurrentColourAndShowsEachKey) {
  console_.TextBackground(kBlue);
  console_.TextColor(kWhite);
  input_.Type("ab\b\r");
  EXPECT_EQ(console_.ReadLine(), "a");
  EXPECT_EQ(screen().At(1, 1), (Cell{'a', 0x1F}));
  // The cell freed by the backspace is blanked in the current colours, not in the default ones.
  EXPECT_EQ(screen().At(2, 1), (Cell{' ', 0x1F}));
  EXPECT_EQ(display_.screen().At(1, 1), (Cell{'a', 0x1F}));  // shown before Enter was read
  EXPECT_EQ(display_.cursor_column(), 2);
}

TEST_F(ConsoleTest, ReadLineBackspacesOverAWrap) {
  console_.Window(11, 2, 20, 4);
  console_.GotoXY(9, 1);
  // Window column 9 is screen column 19, so a and b fill the row and c wraps to column 11 of the
  // next. The two backspaces must erase c there, step back over the edge and erase b at column 20.
  input_.Type("abc\b\b\r");
  EXPECT_EQ(console_.ReadLine(), "a");
  EXPECT_EQ(screen().RowText(2, 19, 20), "a ");
  EXPECT_EQ(screen().At(11, 3).character, ' ');
  EXPECT_EQ(console_.WhereX(), 10);
  EXPECT_EQ(console_.WhereY(), 1);
}

TEST_F(ConsoleTest, ReadLineScrollsAtTheBottomOfTheWindow) {
  console_.Window(11, 2, 20, 3);
  console_.GotoXY(6, 2);
  // Five characters fill columns 6 to 10 of the bottom row, then the window scrolls and the other
  // five go on the new row. The start of the line has moved up one row, which the echo must allow
  // for.
  input_.Type("abcdefghij\r");
  EXPECT_EQ(console_.ReadLine(), "abcdefghij");
  EXPECT_EQ(screen().RowText(2, 11, 20), "     abcde");
  EXPECT_EQ(screen().RowText(3, 11, 20), "fghij     ");
  EXPECT_EQ(console_.WhereX(), 6);
  EXPECT_EQ(console_.WhereY(), 2);
}

TEST_F(ConsoleTest, MaskedLineShowsOnlyTheMask) {
  // Six letters, a backspace and "!" make six characters, Escape clears them, and seven letters
  // less one backspace leave six. The stars of the abandoned entry must be gone, so columns 7 and
  // 8 are blank.
  input_.Type(
      "geheim\b!\x1b"
      "Pa\xE1wort\b\r");
  EXPECT_EQ(Hex(console_.ReadMaskedLine()), Hex("Pa\xE1wor"));
  EXPECT_EQ(screen().RowText(1, 1, 8), "******  ");
  input_.Type("abc\r");
  console_.GotoXY(1, 2);
  // A limit of 2 drops the c, and the mask character is the caller's choice.
  EXPECT_EQ(console_.ReadMaskedLine(2, '#'), "ab");
  EXPECT_EQ(screen().RowText(2, 1, 3), "## ");
}

TEST_F(ConsoleTest, MaskedLineBeepsForKeysItCannotTake) {
  // Ctrl+U has the same code, 0x15. The third field says that this one was typed as a character.
  const Key section_sign{0x15, 0, true};
  struct Case {
    const char* name;
    std::vector<Key> keys;
    std::string line;
    int bells;
  };
  const Case cases[] = {
      {"a cursor key", {Key{0, 0x4B}}, "", 1},
      {"a function key", {Key{0, 0x3B}}, "", 1},
      {"tab and control letters", Keys("a\t\x01\x15"), "a", 3},
      {"backspace on an empty line", Keys("\b"), "", 0},
      {"the section sign is a character", {section_sign}, "\x15", 0},
  };
  for (const Case& c : cases) {
    ScriptedConsole scripted(c.keys);
    EXPECT_EQ(Hex(scripted.console.ReadMaskedLine()), Hex(c.line)) << c.name;
    EXPECT_EQ(scripted.display.bells(), c.bells) << c.name;
    // Two columns are enough, since no case yields more than one character: the mask for it, then
    // a blank.
    EXPECT_EQ(scripted.console.screen().RowText(1, 1, 2),
              std::string(c.line.size(), '*') + std::string(2 - c.line.size(), ' '))
        << c.name;
  }
}

TEST_F(ConsoleTest, AnUnknownSequenceBeepsInEveryLineAndIsNoKeyElsewhere) {
  for (bool masked : {false, true}) {
    // The unknown key stands between two letters to show that it neither ends the line nor costs a
    // neighbouring key.
    ScriptedConsole scripted({Key{'a', 0}, kUnknownKey, Key{'b', 0}});
    Console& console = scripted.console;
    EXPECT_EQ(masked ? console.ReadMaskedLine() : console.ReadLine(), "ab") << masked;
    EXPECT_EQ(scripted.display.bells(), 1) << masked;
  }
  // A key awaited to go on, and a menu's choice, wait for a key the user pressed.
  input_.Press(kUnknownKey);
  input_.Type("x");
  EXPECT_EQ(console_.ReadKey(), 'x');
  input_.Press(kUnknownKey);
  input_.Type("3");
  EXPECT_EQ(console_.ReadCharacter(), '3');
  // display_ belongs to the fixture's console, so the beeps of the scripted consoles above are not
  // counted here.
  EXPECT_EQ(display_.bells(), 0);
}

TEST_F(ConsoleTest, ReadLineTakesTheSectionSign) {
  input_.Press(Key{0x15, 0, true});
  input_.Type("\x15\r");  // Ctrl+U is no character
  EXPECT_EQ(Hex(console_.ReadLine()), Hex("\x15"));
  // An ordinary line passes over a control key in silence, whereas a masked line beeps for it.
  EXPECT_EQ(display_.bells(), 0);
}

TEST_F(ConsoleTest, ReadCharacterPassesOverExtendedKeys) {
  input_.PressExtended(0x30);  // Alt+B, whose scan code is the code of '0'
  input_.PressExtended(0x3B);
  input_.Type("3");
  EXPECT_EQ(console_.ReadCharacter(), '3');
  // Both extended keys were taken along the way, with no second half left waiting.
  EXPECT_FALSE(console_.KeyPressed());
}

TEST_F(ConsoleTest, ExtendedKeyComesInTwoSteps) {
  input_.PressExtended(0x48);
  input_.Type("x");
  // 0 announces an extended key, and the next read delivers its scan code. A caller that stops
  // after the 0 leaves the code waiting.
  EXPECT_EQ(console_.ReadKey(), 0);
  EXPECT_TRUE(console_.KeyPressed());
  EXPECT_EQ(console_.ReadKey(), 0x48);
  EXPECT_TRUE(console_.KeyPressed());
  EXPECT_EQ(console_.ReadKey(), 'x');
  EXPECT_FALSE(console_.KeyPressed());
  // An empty script throws instead of waiting, so a test that reads one key too many fails and
  // does not hang.
  EXPECT_THROW(console_.ReadKey(), ScriptExhausted);
}

TEST_F(ConsoleTest, LineInputDropsTheSecondHalfOfAnExtendedKey) {
  input_.PressExtended(0x3B);
  input_.Type("a\r");
  // Leaves the scan code 0x3B pending. Taken as a character it would be ';' and would open the
  // line read next.
  EXPECT_EQ(console_.ReadKey(), 0);
  EXPECT_EQ(console_.ReadLine(), "a");
}

TEST_F(ConsoleTest, ReadingAKeyShowsWhatWasDrawn) {
  console_.TextColor(kYellow);
  console_.GotoXY(5, 3);
  console_.Write("hi");
  // Writing changes only the console's own picture. The display follows when a key is asked for.
  EXPECT_EQ(display_.screen().At(5, 3).character, ' ');
  input_.Type("k");
  console_.ReadKey();
  EXPECT_EQ(display_.screen().At(5, 3), (Cell{'h', 0x0E}));
  EXPECT_EQ(display_.cursor_column(), 7);
  EXPECT_EQ(display_.cursor_row(), 3);

  console_.Window(15, 7, 70, 22);
  console_.GotoXY(2, 3);
  // Merely asking whether a key is there brings the display up to date as well, cursor included:
  // column 15 + 2 - 1 = 16 and row 7 + 3 - 1 = 9.
  console_.KeyPressed();
  EXPECT_EQ(display_.cursor_column(), 16);  // screen positions
  EXPECT_EQ(display_.cursor_row(), 9);
}

TEST_F(ConsoleTest, ResumeShowsTheScreenAgain) {
  console_.Write("before");
  console_.Suspend();
  EXPECT_EQ(display_.suspends(), 1);
  console_.Resume();
  EXPECT_EQ(display_.resumes(), 1);
  // No key was read in this test, so the text did not reach the display by that way.
  EXPECT_EQ(display_.screen().RowText(1, 1, 6), "before");
}

// The status is what curses returns beside the code: OK for a character, KEY_CODE_YES for a
// function key code, ERR for nothing. An empty key means that the pair yields none.
struct CursesKeyCase {
  int status;
  wint_t code;
  std::optional<Key> key;
};

TEST(CursesKeysTest, KeysAsTheBiosGivesThem) {
  const auto ch = [](uint8_t c) { return std::optional<Key>(Key{c, 0}); };
  // Characters go from Unicode to code page 437, and those without a form there give no key. Line
  // feed and carriage return both become Enter (0x0D), and 0x7F and 0x08 both become backspace.
  // The same 'a' is a key under OK and none under the other two statuses.
  const CursesKeyCase cases[] = {
      {OK, 'a', ch('a')},
      {OK, ' ', ch(' ')},
      {OK, '~', ch('~')},
      {OK, 0xFC, ch(0x81)},        // ü
      {OK, 0xDF, ch(0xE1)},        // ß
      {OK, 0x2592, ch(0xB1)},      // a shade block
      {OK, 0x20AC, std::nullopt},  // €: no CP437 form
      {OK, 0x0080, std::nullopt},  // a C1 control
      {OK, '\n', ch(0x0D)},
      {OK, '\r', ch(0x0D)},
      {OK, 0x7F, ch(0x08)},
      {OK, 0x08, ch(0x08)},
      {OK, 0x1B, ch(0x1B)},
      {OK, '\t', ch(0x09)},
      {OK, 0x01, ch(0x01)},  // Ctrl+A
      {OK, 0x1A, ch(0x1A)},  // Ctrl+Z
      {OK, 0x00, std::nullopt},
      // The terminal's own keys come as sequences (escape_sequences_test.cpp), never as codes.
      {KEY_CODE_YES, KEY_UP, std::nullopt},
      {KEY_CODE_YES, KEY_F(1), std::nullopt},
      {KEY_CODE_YES, KEY_RESIZE, std::nullopt},
      {KEY_CODE_YES, KEY_MOUSE, std::nullopt},
      {KEY_CODE_YES, 'a', std::nullopt},  // a key code, not a character
      {ERR, 'a', std::nullopt},
  };
  for (const CursesKeyCase& c : cases) {
    EXPECT_EQ(Describe(KeyFromCurses(c.status, c.code)), Describe(c.key))
        << "status " << c.status << ", code 0x" << std::hex << c.code;
  }
}

TEST(CursesKeysTest, AltLettersFollowTheKeyboardRows) {
  // The BIOS numbers Alt+letter scan codes along the rows of the keyboard.
  const std::pair<const char*, uint8_t> rows[] = {
      {"QWERTYUIOP", 0x10}, {"ASDFGHJKL", 0x1E}, {"ZXCVBNM", 0x2C}};
  for (auto [letters, first] : rows) {
    for (int i = 0; letters[i] != '\0'; ++i) {
      // Q has 0x10, W 0x11 and so on to P with 0x19. The next row starts afresh at 0x1E, so codes
      // run on only within a row.
      const auto expected = Describe(Key{0, static_cast<uint8_t>(first + i)});
      EXPECT_EQ(Describe(AltKeyFromCurses(OK, letters[i])), expected) << letters[i];
      // Adding 'a' - 'A' gives the small letter, which must have the same scan code, since Alt
      // codes name the key and not the character.
      EXPECT_EQ(Describe(AltKeyFromCurses(OK, letters[i] + ('a' - 'A'))), expected) << letters[i];
    }
  }
  // The digit row has Alt codes of its own, 0x78 for 1 up to 0x81 for 0.
  for (char digit = '1'; digit <= '9'; ++digit) {
    EXPECT_EQ(Describe(AltKeyFromCurses(OK, digit)),
              Describe(Key{0, static_cast<uint8_t>(0x78 + digit - '1')}));
  }
  // 0 follows 9 on the keyboard, so it takes the code after 0x80 and does not come before the 1.
  EXPECT_EQ(Describe(AltKeyFromCurses(OK, '0')), Describe(Key{0, 0x81}));
  // Alt and a key with no Alt code is no key at all; ESC twice, or ESC and a cursor key, are two.
  for (wint_t other : {wint_t{'@'}, wint_t{'['}, wint_t{0xFC}, wint_t{0xDC}, wint_t{0xA7}}) {
    // kIgnoredAltKey swallows the combination, whereas nullopt below says that the Escape was a
    // key of its own and the second code another.
    EXPECT_EQ(AltKeyFromCurses(OK, other), kIgnoredAltKey) << "code 0x" << std::hex << other;
  }
  for (wint_t control : {wint_t{0x1B}, wint_t{0x0F}, wint_t{'\t'}, wint_t{'\r'}, wint_t{0x7F}}) {
    EXPECT_EQ(AltKeyFromCurses(OK, control), std::nullopt) << "code 0x" << std::hex << control;
  }
  EXPECT_EQ(AltKeyFromCurses(KEY_CODE_YES, KEY_UP), std::nullopt);
}

TEST(LineDrawingTest, EveryFrameShadeAndBlockOfTheCodePageHasALine) {
  for (int byte = 0xB0; byte <= 0xDF; ++byte) {
    EXPECT_NE(LineDrawingLetter(Cp437ToUnicode(static_cast<uint8_t>(byte))), 0)
        << "CP437 0x" << std::hex << byte;
  }
  // The letters are those of the VT100 line-drawing set, in which q is a horizontal line and l the
  // upper left corner. 0 means that the character has no letter.
  EXPECT_EQ(LineDrawingLetter(Cp437ToUnicode(0xC4)), 'q');  // single and double lines alike
  EXPECT_EQ(LineDrawingLetter(Cp437ToUnicode(0xCD)), 'q');
  EXPECT_EQ(LineDrawingLetter(Cp437ToUnicode(0xC9)), 'l');
  EXPECT_EQ(LineDrawingLetter(Cp437ToUnicode(0x81)), 0);  // ü
}

// The terminal tests run in a child process (a death test) whose standard input and output
// are replaced; the child reports on stderr and exits 0 when all was as expected.

void ReportOpen(std::string_view program_name,
                const TerminalMessages& messages = kEnglishTerminalMessages) {
  auto terminal = NcursesTerminal::Open(program_name, messages);
  // The exit status is 0 for a refusal too, so the callers tell the outcomes apart by this text on
  // stderr.
  fprintf(stderr, "%s\n", terminal ? "opened" : terminal.failure().message.c_str());
  _exit(0);
}

TEST(NcursesTerminalTest, OpenNeedsATerminalOnBothSides) {
  // -1 stands for no terminal on either side. The other two rounds leave one side on the pseudo
  // terminal and turn the other to /dev/null, so one terminal alone must not be enough.
  for (int tty_side : {-1, STDIN_FILENO, STDOUT_FILENO}) {
    EXPECT_EXIT(
        {
          if (tty_side >= 0) {
            UsePseudoTerminal(80, 25);
          } else {
            setsid();  // no controlling terminal at all
          }
          const int null = open("/dev/null", O_RDWR);
          for (int fd : {STDIN_FILENO, STDOUT_FILENO}) {
            if (fd != tty_side) dup2(null, fd);
          }
          ReportOpen("kelvode");
        },
        ::testing::ExitedWithCode(0), "^kelvode needs a terminal; for scripted use try kelvo\n$")
        << "terminal on fd " << tty_side;
  }
}

TEST(NcursesTerminalTest, OpenNeedsAtLeast80By25) {
  const TerminalMessages* const kEnglish = &kEnglishTerminalMessages;
  const TerminalMessages* const kGerman = &kGermanTerminalMessages;
  // The first two sizes miss the minimum by one column and by one row, and 80 x 25 itself must
  // pass.
  const std::tuple<int, int, const TerminalMessages*, const char*> cases[] = {
      {79, 25, kEnglish, "^kelvoen needs a terminal of at least 80 x 25; this one is 79 x 25\n$"},
      {80, 24, kEnglish, "^kelvoen needs a terminal of at least 80 x 25; this one is 80 x 24\n$"},
      {79, 25, kGerman,
       "^kelvoen braucht ein Terminal von mindestens 80 x 25; dieses hat 79 x 25\n$"},
      {80, 25, kEnglish, "^opened\n$"},
      {132, 50, kGerman, "^opened\n$"},
  };
  for (auto [columns, rows, messages, report] : cases) {
    EXPECT_EXIT(
        {
          UsePseudoTerminal(columns, rows);
          ReportOpen("kelvoen", *messages);
        },
        ::testing::ExitedWithCode(0), report)
        << columns << " x " << rows;
  }
}

TEST(NcursesTerminalTest, OpenRefusesATerminalThatCannotPlaceTheCursor) {
  // The type "dumb" is known but has no way to move the cursor, and the message says so. For an
  // unknown type the message stops after the name.
  const std::tuple<const char*, const TerminalMessages*, const char*> cases[] = {
      {"dumb", &kEnglishTerminalMessages,
       "^kelvoen cannot use this terminal \\(TERM=dumb\\): it cannot move the cursor\n$"},
      {"dumb", &kGermanTerminalMessages,
       "^kelvoen kann dieses Terminal nicht benutzen \\(TERM=dumb\\): es kann den Cursor nicht "
       "setzen\n$"},
      {"no-such-terminal", &kGermanTerminalMessages,
       "^kelvoen kann dieses Terminal nicht benutzen \\(TERM=no-such-terminal\\)\n$"},
  };
  for (auto [type, messages, report] : cases) {
    EXPECT_EXIT(
        {
          UsePseudoTerminal(80, 25);
          setenv("TERM", type, 1);
          ReportOpen("kelvoen", *messages);
        },
        ::testing::ExitedWithCode(0), report)
        << type;
  }
}

CellScreen Filled(uint8_t character, uint8_t attribute) {
  CellScreen screen;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      screen.At(column, row) = Cell{character, attribute};
    }
  }
  return screen;
}

void CheckShownOutput() {
  int master = -1;
  std::unique_ptr<NcursesTerminal> terminal = OpenOnPseudoTerminal(master);
  NcursesTerminal& shown = *terminal;
  int failures = 0;
  const auto expect = [&](bool ok, const std::string& what, const std::string& output) {
    // Failures are counted and the checks go on, so one run of the child reports all of them.
    if (ok) return;
    fprintf(stderr, "%s; the terminal got %s\n", what.c_str(), Hex(output.substr(0, 60)).c_str());
    ++failures;
  };
  // Discards what opening the terminal sent, so that the next Drain holds only the output of Show.
  Drain(master);

  // With every cell alike, the one set of attributes ncurses sends must be that cell's.
  const std::pair<uint8_t, const char*> colours[] = {
      {0x1E, "\x1B[0;1m\x1B[33m\x1B[44mX"},    // yellow on blue
      {0x9E, "\x1B[0;1;5m\x1B[33m\x1B[44mX"},  // blinking
      {0x46, "\x1B[33m\x1B[41mX"},             // brown on red
      {0x13, "\x1B[36m\x1B[44mX"},             // cyan on blue
      {0x70, "\x1B[30m\x1B[47mX"},
      {0x08, "\x1B[0;1m\x1B[30m\x1B[40mX"},  // dark gray
      {0x07, "\x1B[37m\x1B[40mX"},
  };
  // Bright foregrounds are sent as bold plus the basic colour. The colour numbers are reordered on
  // the way: in 0x46 brown is 6 and red is 4 in the attribute, but the terminal gets 33 and 41.
  for (auto [attribute, sent] : colours) {
    shown.Show(Filled('X', attribute), 1, 1);
    const std::string output = Drain(master);
    expect(output.find(sent) != std::string::npos, "attribute " + Hex(std::string(1, attribute)),
           output);
  }

  CellScreen screen = Filled(' ', 0x07);
  // Covers a letter beyond ASCII, a control code that has a glyph (0x01, the smiling face), a
  // shade and a full block.
  const std::string text = "M\x81ller \x01\xB1\xDB";
  for (size_t i = 0; i < text.size(); ++i) {
    screen.At(static_cast<int>(i) + 1, 3).character = static_cast<uint8_t>(text[i]);
  }
  shown.Show(screen, 1, 1);
  std::string output = Drain(master);
  expect(output.find("M\xC3\xBCller \xE2\x98\xBA\xE2\x96\x92\xE2\x96\x88") != std::string::npos,
         "code page glyphs", output);

  shown.Show(screen, 1, 1);
  output = Drain(master);
  expect(output.empty(), "the same screen again", output);

  screen.At(40, 20).character = 'Z';
  shown.Show(screen, 1, 1);
  output = Drain(master);
  // The screen has 2000 cells, so fewer than 200 bytes shows that it was not sent whole.
  expect(output.find('Z') != std::string::npos && output.size() < 200, "one changed cell", output);

  shown.Suspend();
  shown.Resume();
  // Drops what Suspend and Resume sent themselves. The picture is unchanged, so Show sends it in
  // full only if Resume made it forget what the terminal held.
  Drain(master);
  shown.Show(screen, 1, 1);
  output = Drain(master);
  expect(output.find("M\xC3\xBCller") != std::string::npos && output.find('Z') != std::string::npos,
         "everything after Resume", output);

  // Closed by hand, because _exit runs no destructors of local objects.
  terminal.reset();
  _exit(failures == 0 ? 0 : 1);
}

TEST(NcursesTerminalTest, ShowsColoursGlyphsAndOnlyWhatChanged) {
  EXPECT_EXIT(CheckShownOutput(), ::testing::ExitedWithCode(0), "");
}

void Resize(int master, int columns, int rows) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  ioctl(master, TIOCSWINSZ, &size);  // the kernel sends SIGWINCH
}

void CheckResizing() {
  int master = -1;
  std::unique_ptr<NcursesTerminal> terminal = OpenOnPseudoTerminal(master);
  NcursesTerminal& shown = *terminal;
  int failures = 0;
  const auto expect = [&](bool ok, const char* what, const std::string& output) {
    if (ok) return;
    fprintf(stderr, "%s; the terminal got %s\n", what, Hex(output.substr(0, 80)).c_str());
    ++failures;
  };
  CellScreen screen = Filled(' ', 0x1E);
  // A single Q on an otherwise blank screen, whose return in the output later proves a redraw.
  screen.At(5, 5).character = 'Q';
  shown.Show(screen, 1, 1);
  Drain(master);

  // ncurses reports a new size when it next looks for a key.
  Resize(master, 60, 20);
  // This call is what makes the terminal notice the new size. It must report no key, since a
  // resize is not one.
  bool waiting = shown.KeyWaiting();
  std::string output = Drain(master);
  expect(!waiting, "a key after shrinking", output);
  expect(output.find("kelvode braucht ein Terminal von mindestens 80 x 25") != std::string::npos,
         "no message", output);

  // Typed while the terminal is too small. The key is to be refused with a beep and not kept for
  // later, and exit status 2 marks a test that could not type at all.
  if (write(master, "a", 1) != 1) _exit(2);
  waiting = shown.KeyWaiting();
  output = Drain(master);
  expect(!waiting, "a key taken while the terminal is too small", output);
  expect(output.find('\a') != std::string::npos, "no beep for the refused key", output);

  Resize(master, 100, 30);
  waiting = shown.KeyWaiting();
  output = Drain(master);
  expect(!waiting, "a key after growing", output);
  expect(output.find('Q') != std::string::npos, "no redraw after growing again", output);

  if (write(master, "b", 1) != 1) _exit(2);
  // Getting b here also shows that the a refused earlier was not queued.
  expect(shown.ReadKey() == Key{'b', 0}, "the key after growing again", "");

  terminal.reset();
  _exit(failures == 0 ? 0 : 1);
}

// A run that reads no key for long still follows a new size the next time it shows the screen.
void CheckGrowingWithoutAKey() {
  int master = -1;
  std::unique_ptr<NcursesTerminal> terminal = OpenOnPseudoTerminal(master);
  NcursesTerminal& shown = *terminal;
  // 0xB0 is a light shade, sent as the UTF-8 bytes E2 96 91 that the checks below look for.
  shown.SetSurround(Cell{0xB0, 0x71});
  CellScreen screen = Filled(' ', 0x1E);
  screen.At(1, 1).character = 'Q';
  shown.Show(screen, 1, 1);
  const std::string before = Drain(master);
  Resize(master, 100, 30);
  // The very same screen again: without the new size this would send nothing, so the Q in the
  // output comes from the redraw.
  shown.Show(screen, 1, 1);
  const std::string after = Drain(master);
  terminal.reset();
  int failures = 0;
  // On a terminal as large as the screen there is no margin for the surround to fill.
  if (before.find("\xE2\x96\x91") != std::string::npos) {
    fprintf(stderr, "the surround shows on a terminal of the screen's size\n");
    ++failures;
  }
  if (after.find('Q') == std::string::npos || after.find("\xE2\x96\x91") == std::string::npos) {
    fprintf(stderr, "no redraw on the surround after growing: %s\n",
            Hex(after.substr(0, 80)).c_str());
    ++failures;
  }
  _exit(failures == 0 ? 0 : 1);
}

TEST(NcursesTerminalTest, AGrownTerminalIsRedrawnAtOnceWithTheScreenInItsMiddle) {
  EXPECT_EXIT(CheckGrowingWithoutAKey(), ::testing::ExitedWithCode(0), "");
}

TEST(NcursesTerminalTest, TooSmallTerminalShowsAMessageUntilItGrows) {
  EXPECT_EXIT(CheckResizing(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace kelvo
