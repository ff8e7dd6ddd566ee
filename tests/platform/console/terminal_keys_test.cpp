// Keys typed and mouse reports sent on a pseudo terminal under each terminal type whose terminfo
// entry this machine has: every escape sequence is read whole and gives the same key or click on
// each.

#include <curses.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/console/ncurses_terminal.h"
#include "tests/platform/console/key_sequences.h"
#include "tests/platform/console/pseudo_terminal.h"
#include "tests/platform/platform_test_support.h"

namespace kelvo {
namespace {

struct TypedCase {
  const char* typed;  // bytes as a UTF-8 xterm sends them
  std::vector<Key> keys;
  bool beeps;
};

void CheckTypedKeys(const char* term) {
  int master = -1;
  std::unique_ptr<NcursesTerminal> terminal = OpenOnPseudoTerminal(master, term);
  std::vector<TypedCase> cases = {
      {"a", {{'a', 0}}, false},
      {"\xC3\xBC", {{0x81, 0}}, false},  // ü
      {"\r", {{0x0D, 0}}, false},
      {"\x7F", {{0x08, 0}}, false},      // Backspace
      {"\x1BOA", {{0, 0x48}}, false},    // Up
      {"\x1BOP", {{0, 0x3B}}, false},    // F1
      {"\x1B[21~", {{0, 0x44}}, false},  // F10
      {"\x1B[Z", {{0, 0x0F}}, false},    // Shift+Tab
      {"\x1Bx", {{0, 0x2D}}, false},     // Alt+X
      {"\x1BX", {{0, 0x2D}}, false},
      {"\x1B", {{0x1B, 0}}, false},  // ESC alone, after the delay
      {"\x1B"
       "1",
       {{0, 0x78}},
       false},  // Alt+1
      {"\x1B\xC3\xBC"
       "b",
       {{'b', 0}},
       false},                                 // Alt+ü: nothing, and no beep
      {"\xC2\xA7", {{0x15, 0, true}}, false},  // §, which is no Ctrl+U
      {"\x15", {{0x15, 0}}, false},            // Ctrl+U
      // The numeric keypad in numeric mode, and in application mode.
      {"1", {{'1', 0}}, false},
      {"\x1BOp"
       "\x1BOq"
       "\x1BOu"
       "\x1BOw"
       "\x1BOy",
       {{'0', 0}, {'1', 0}, {'5', 0}, {'7', 0}, {'9', 0}},
       false},
      {"\x1BOk"
       "\x1BOm"
       "\x1BOj"
       "\x1BOo"
       "\x1BOn"
       "\x1BOM",
       {{'+', 0}, {'-', 0}, {'*', 0}, {'/', 0}, {'.', 0}, {0x0D, 0}},
       false},
      {"\x1B\x1B", {{0x1B, 0}, {0x1B, 0}}, false},
      {"\x1B\x1BOA", {{0x1B, 0}, {0, 0x48}}, false},
      {"\xE2\x82\xAC"
       "b",
       {{'b', 0}},
       true},  // €: refused
  };
  // Every sequence in one piece, whatever the terminfo entry lists; those of no key come as
  // kUnknownKey, never as typed text, and the key after one comes as itself.
  for (const KnownSequence& known : kKnownSequences)
    cases.push_back({known.bytes, {known.key}, false});
  std::vector<std::string> unknown_then_b;
  for (const char* unknown : kUnknownSequences)
    unknown_then_b.push_back(std::string(unknown) + "b");
  for (const std::string& typed : unknown_then_b) {
    cases.push_back({typed.c_str(), {kUnknownKey, {'b', 0}}, false});
  }
  int failures = 0;
  for (const TypedCase& c : cases) {
    Drain(master);
    if (write(master, c.typed, strlen(c.typed)) < 0) _exit(2);
    std::string got;
    for (size_t i = 0; i < c.keys.size(); ++i) {
      // A key that does not come must fail the case, not hang it.
      if (!terminal->KeyWaiting()) {
        got += " (not waiting)";
        break;
      }
      got += '[' + Describe(terminal->ReadKey()) + ']';
    }
    if (terminal->KeyWaiting()) got += " (more waiting)";
    const bool beeped = Drain(master).find('\a') != std::string::npos;
    std::string expected;
    for (Key key : c.keys) expected += '[' + Describe(key) + ']';
    if (got != expected || beeped != c.beeps) {
      fprintf(stderr, "TERM=%s, typed %s: got %s%s, expected %s%s\n", term, Hex(c.typed).c_str(),
              got.c_str(), beeped ? " with a beep" : "", expected.c_str(),
              c.beeps ? " with a beep" : "");
      ++failures;
    }
  }
  terminal.reset();
  _exit(failures == 0 ? 0 : 1);
}

std::string Describe(const MouseClick& click) {
  const char* button = click.buttons == kLeftButton    ? "left"
                       : click.buttons == kRightButton ? "right"
                                                       : "other";
  return std::string(button) + " " + std::to_string(click.column) + "," +
         std::to_string(click.row) + (click.released ? " released; " : " pressed; ");
}

// Clicks in X10's form and in SGR's, whichever the entry announces: ncurses decodes that one, the
// sequences the other.
void CheckMouseReports(const char* term) {
  int master = -1;
  std::unique_ptr<NcursesTerminal> terminal = OpenOnPseudoTerminal(master, term);
  terminal->EnableMouse();
  Drain(master);
  // Left at (5, 3) as X10 sends it, right at (7, 4) as SGR does; a key after each, so that a
  // report lost fails the case instead of hanging it.
  std::string got;
  for (const char* report : {"\x1B[M %#", "\x1B[M#%#", "\x1B[<2;7;4M", "\x1B[<2;7;4m"}) {
    const std::string typed = std::string(report) + "z";
    if (write(master, typed.data(), typed.size()) < 0) _exit(2);
    for (InputEvent event; (event = terminal->ReadEvent()).kind == InputEvent::Kind::kMouse;) {
      got += Describe(event.mouse);
    }
  }
  terminal.reset();
  const std::string expected =
      "left 5,3 pressed; left 5,3 released; right 7,4 pressed; right 7,4 released; ";
  if (got == expected) _exit(0);
  fprintf(stderr, "TERM=%s: got %s, expected %s\n", term, got.c_str(), expected.c_str());
  _exit(1);
}

// Whether ncurses knows the terminal type, asked in a child so that this process keeps no screen.
bool TerminfoHas(const char* term) {
  const pid_t child = fork();
  if (child == 0) {
    FILE* null = fopen("/dev/null", "r+");
    _exit(null != nullptr && newterm(term, null, null) != nullptr ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class TerminalType : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (!TerminfoHas(GetParam())) GTEST_SKIP() << "no terminfo entry for " << GetParam();
  }
};

TEST_P(TerminalType, KeysTyped) {
  EXPECT_EXIT(CheckTypedKeys(GetParam()), ::testing::ExitedWithCode(0), "");
}

TEST_P(TerminalType, MouseReports) {
  EXPECT_EXIT(CheckMouseReports(GetParam()), ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(NcursesTerminalTest, TerminalType,
                         ::testing::Values("xterm", "xterm-256color", "screen-256color",
                                           "tmux-256color", "linux", "vt220", "rxvt"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           for (char& c : name) {
                             if (c == '-') c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace kelvo
