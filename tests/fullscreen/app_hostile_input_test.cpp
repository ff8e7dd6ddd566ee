// kelvopro against names it cannot hold or that a shell would take apart: the viewer is a path
// that is started, never a command line, a file name cannot pass for one of its options, and a
// name the main window cannot hold is refused rather than replaced by another.

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "fullscreen/view_file.h"
#include "tests/fullscreen/app_fixture.h"
#include "tests/support/scratch_directory.h"

namespace kelvo {
namespace {

namespace fs = std::filesystem;

class AppHostileInputTest : public AppTest {
 protected:
  // First, so that it is the working directory before any other member is made.
  testing::ScratchWorkingDirectory working_directory_{"kelvo-viewer"};

  // A viewer that writes each of its arguments on a line of "seen".
  static void MakeViewer(const std::string& name) {
    std::ofstream(name) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > seen\n";
    chmod(name.c_str(), 0755);
  }
  static std::string Seen() {
    std::ifstream in("seen");
    return {std::istreambuf_iterator<char>(in), {}};
  }

 private:
};

TEST_F(AppHostileInputTest, TheViewerNameIsAPathNeverACommand) {
  std::ofstream("file.txt") << "x";
  for (const char* viewer :
       {"a; touch pwned", "$(touch pwned)", "`touch pwned`", "v w|touch pwned"}) {
    SCOPED_TRACE(viewer);
    app_->options().Settings.ViewerName = viewer;
    const int suspends = display_.suspends();
    EXPECT_THROW(ViewFile(*app_, "file.txt"), ScriptExhausted);
    EXPECT_TRUE(ScreenShows("nicht gefunden"));
    EXPECT_EQ(display_.suspends(), suspends) << "nothing is started";

    MakeViewer(viewer);
    ViewFile(*app_, "file.txt");
    EXPECT_EQ(Seen(), "file.txt\n");
    EXPECT_FALSE(fs::exists("pwned"));
    fs::remove(viewer);
    fs::remove("seen");
  }
}

// A relative name that begins with '-' goes to the viewer as "./-...": the same file, and no
// option. Others go as they are.
TEST_F(AppHostileInputTest, FileNamesReachTheViewerAsOneArgument) {
  MakeViewer("VIEW");
  app_->options().Settings.ViewerName = "VIEW";
  fs::create_directory("dir");
  const struct {
    const char* file;  // created, then viewed by this name
    const char* argument;
  } cases[] = {
      {"-rf", "./-rf"},
      {"--help", "./--help"},
      {"-", "./-"},
      {"dir/-n", "dir/-n"},
      {"a b 'c' \"d\"", "a b 'c' \"d\""},
      {"$(touch pwned)", "$(touch pwned)"},
      {"x;touch pwned", "x;touch pwned"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::ofstream(c.file) << "x";
    ViewFile(*app_, c.file);
    EXPECT_EQ(Seen(), std::string(c.argument) + "\n");
    EXPECT_FALSE(fs::exists("pwned"));
  }
  // A wildcard name the viewer expands for itself.
  ViewFile(*app_, "-r*");
  EXPECT_EQ(Seen(), "./-r*\n");
  const std::string absolute = fs::current_path() / "-rf";
  ViewFile(*app_, absolute);
  EXPECT_EQ(Seen(), absolute + "\n");
}

// The file dialog lists a name without a code page 437 form with '_' in its place; taking it
// must not put the name of another file, "_uro.txt" here, into the main window.
TEST_F(AppHostileInputTest, AChosenFileTheLineCannotHoldIsRefused) {
  std::ofstream("\xE2\x82\xACuro.txt") << "x";  // "€uro.txt"
  std::ofstream("_uro.txt") << "x";
  const std::string before = app_->views().OriginalNameLine->text();
  Press(kbCtrlO);
  Press(kbTab);   // to the list: "..", "_uro.txt", then "€uro.txt"
  Press(kbDown);
  Press(kbDown);
  Press(kbEnter);
  EXPECT_FALSE(Run());
  EXPECT_TRUE(ScreenShows("Codepage 437"));
  EXPECT_EQ(app_->views().OriginalNameLine->text(), before);
}

}  // namespace
}  // namespace kelvo
