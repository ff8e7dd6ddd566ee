/*
 * Checks the help window as it appears on the screen, the list of places where the help file is
 * looked for, and the content of the file itself. The window tests queue keys or clicks, let the
 * app run on them, and then read the screen cells. The remaining tests need no app: they call the
 * path function, or open the file at KELVO_HELP_FILE and go through its topics.
 */
#include <algorithm>

#include "fullscreen/commands.h"
#include "fullscreen/exit_codes.h"
#include "fullscreen/help_file_paths.h"
#include "platform/views/help.h"
#include "tests/fullscreen/app_fixture.h"

namespace kelvo {
namespace {

using HelpTest = AppTest;

// In code page 437, as the screen holds it. Its 14 characters fill columns 9 to 22.
const char kPasswordTopic[] = "Pa\xE1wort setzen";

TEST_F(HelpTest, F1OnThePasswordButtonOpensItsContext) {
  Press(kbF1);
  Run();
  EXPECT_NE(Row(4).find(" Hilfe "), std::string::npos);
  // RowText takes the row first, then the first and last column; At below takes the column first.
  EXPECT_EQ(display_.screen().RowText(5, 9, 22), kPasswordTopic);
  EXPECT_EQ(At(9, 5).attribute, 0x30) << "help text, black on cyan";
  EXPECT_EQ(At(7, 4), (Cell{0xC9, 0x3F})) << "the help window's active frame";
}

TEST_F(HelpTest, F1InsideTheHelpWindowOpensNoSecond) {
  Press(kbF1);
  Press(kbF1);
  Press(kbEsc);
  Run();
  EXPECT_EQ(Row(4).find(" Hilfe "), std::string::npos) << "one ESC closed the only help window";
  EXPECT_FALSE(app_->views().HelpOpen);
}

// The status line click expects the password topic because it leaves the focus on that button.
// With a menu open, the highlighted item decides and not the focused control. The two entries
// under Alt-H open their topics without F1.
TEST_F(HelpTest, HelpContextFollowsTheFocusAndTheMenu) {
  struct Case {
    const char* how;
    void (*script)(AppTest&);
    const char* topic;  // the first line of the topic
  };
  const Case cases[] = {
      {"original line", [](AppTest& t) { t.Press(AltCode('O')); t.Press(kbF1); }, "Originaldatei"},
      {"status line click", [](AppTest& t) { t.input_.Click(28, 25); }, kPasswordTopic},
      {"open menu item", [](AppTest& t) { t.Press(AltCode('D')); t.Press(kbDown); t.Press(kbF1); },
       "Verschl\x81sselte Datei"},
      {"menu: command line", [](AppTest& t) { t.Press(AltCode('H')); t.input_.Type("k"); },
       "Kommandozeilenoptionen"},
      {"menu: introduction", [](AppTest& t) { t.Press(AltCode('H')); t.input_.Type("w"); },
       "Was ist Kelvo! ?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // Each case gets a new app, so no help window or focus is left over from the one before.
    Start({});
    c.script(*this);
    Run();
    const std::string topic = c.topic;
    EXPECT_EQ(display_.screen().RowText(5, 9, 8 + static_cast<int>(topic.size())), topic);
  }
}

TEST_F(HelpTest, MissingHelpFileIsReported) {
  // The app exists before its path list is replaced, so the list has to be read when help is asked
  // for.
  app_->options().HelpFilePaths = {"/nonexistent/kelvo21d.hlp"};
  Press(kbF1);
  Run();
  EXPECT_TRUE(ScreenShows(" Fehler "));
  EXPECT_TRUE(ScreenShows("Could not open help file."));
  Press(kbEnter);
  Run();
  EXPECT_FALSE(ScreenShows("Could not open help file."));
}

// The installed and the build tree's help file are found from the program's own place, so F1
// works from any working directory; one in the current directory still comes first.
TEST(HelpFileTest, LookedForHereThenBesideTheProgramThenWhereConfigured) {
  // The directory comes with its trailing slash and is joined as it stands, so the ".." remains in
  // the path.
  const std::vector<std::string> paths = HelpFilePathsFor("/opt/kelvo/bin/");
  ASSERT_EQ(paths.size(), 3u);
  EXPECT_EQ(paths[0], "kelvo21d.hlp");
  EXPECT_EQ(paths[1], "/opt/kelvo/bin/../share/kelvo/kelvo21d.hlp");
  // The configured directory can differ between builds, so only the leading slash and the tail are
  // checked.
  EXPECT_TRUE(paths[2].starts_with("/") && paths[2].ends_with("/kelvo/kelvo21d.hlp")) << paths[2];
  EXPECT_EQ(HelpFilePathsFor("").size(), 2u);  // /proc/self/exe unreadable
}

TEST(HelpFileTest, EveryContextOfTheProgramHasATopic) {
  const std::optional<HelpFile> file = HelpFile::Open(KELVO_HELP_FILE);
  ASSERT_TRUE(file.has_value());
  for (uint16_t context : {0, 1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1011, 1012,
                           1013, 1014, 1015, 1016, 1017, 1023, 1024}) {
    // ASSERT leaves the test at the first context without a topic, before the loop below would use
    // the null pointer.
    const std::vector<std::string>* topic = file->Topic(context);
    ASSERT_NE(topic, nullptr) << context;
    for (const std::string& line : *topic) {
      EXPECT_LE(line.size(), 64u) << context << ": " << line;
    }
  }
}

// F1 on the command-line options is where a script's author looks up what an exit code means.
TEST(HelpFileTest, TheCommandLineTopicListsEveryExitCode) {
  const std::optional<HelpFile> file = HelpFile::Open(KELVO_HELP_FILE);
  ASSERT_TRUE(file.has_value());
  const std::vector<std::string>* topic = file->Topic(hcCommandLine);
  ASSERT_NE(topic, nullptr);
  for (int code : {0, kUsageExitCode, kUnknownOptionExitCode, kNoSwitchExitCode,
                   kTooManyCommandsExitCode, kNoPasswordExitCode, kRunFailedExitCode,
                   kWrongPasswordExitCode, kChangedContainerExitCode, kUnusablePasswordExitCode,
                   kNoTerminalExitCode, kUnusableNameExitCode, kOutOfMemoryExitCode}) {
    // Code 2 becomes "2  " and gets two blanks in front, code 11 gets one. A code may have three
    // digits at most, since the unsigned 5 - size would wrap beyond that.
    std::string start = std::to_string(code) + "  ";
    start.insert(0, 5 - start.size(), ' ');  // right-aligned in three columns
    EXPECT_TRUE(std::any_of(topic->begin(), topic->end(),
                            [&](const std::string& line) { return line.starts_with(start); }))
        << "exit code " << code;
  }
}

}  // namespace
}  // namespace kelvo
