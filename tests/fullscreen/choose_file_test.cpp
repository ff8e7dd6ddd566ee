#include <filesystem>

#include "fullscreen/commands.h"
#include "tests/fullscreen/app_fixture.h"
#include "tests/support/scratch_directory.h"

namespace kelvo {
namespace {

// The file dialog starts in the current directory: a scratch one for each test.
class ChooseFileTest : public AppTest {
 protected:
  // The dialog's name line on the screen: the dialog stands at (15,1) on the desktop.
  std::string DialogNameLine(int length) const { return Row(6).substr(19, length); }

  testing::ScratchWorkingDirectory dir_{"kelvo-choose"};
};

TEST_F(ChooseFileTest, PatternFromTheExtensionOrAllFiles) {
  const struct {
    uint16_t command;
    const char* enciphered_name;
    const char* pattern;
  } cases[] = {
      {cmChooseOriginal, "KELVOED!.KLV", "*.*   "},     {cmChooseEnciphered, "KELVOED!.KLV", "*.KLV "},
      {cmChooseDeciphered, "KELVOED!.KLV", "*.*   "},   {cmChooseViewer, "KELVOED!.KLV", "*.COM "},
      {cmChooseEnciphered, "KELVOED", "*     "},        {cmChooseEnciphered, "dir.d/a.tar.gz", "*.tar "},
  };
  for (const auto& c : cases) {
    Options options;
    options.EncipheredName = c.enciphered_name;
    Start(std::move(options));
    app_->PutEvent(Event::Command(c.command));
    Run();
    EXPECT_TRUE(ScreenShows("Datei ausw\x84hlen")) << c.command;
    EXPECT_EQ(DialogNameLine(6), c.pattern) << c.command << " on " << c.enciphered_name;
  }
}

TEST_F(ChooseFileTest, ChosenFileFillsTheLineWithItsWholePath) {
  const std::string deep = std::string(50, 'd') + "/" + std::string(100, 'e');
  std::filesystem::create_directories(dir_.Path(deep));
  const struct {
    std::string typed;
    std::string path;
  } cases[] = {
      {"brief.txt", dir_.Path("brief.txt")},
      {deep + "/neu.txt", dir_.Path(deep + "/neu.txt")},  // beyond 79 and 128 characters
  };
  for (const auto& c : cases) {
    Start({});
    Press(kbCtrlO);
    input_.Type(c.typed);
    Press(kbEnter);
    Run();
    EXPECT_FALSE(ScreenShows("Datei ausw\x84hlen")) << c.typed;
    EXPECT_EQ(app_->views().OriginalNameLine->text(), c.path) << c.typed;
    // Drawn anew, scrolled to the cursor behind its end, and marked as cut at its left.
    ASSERT_GT(c.path.size(), 30u);
    EXPECT_EQ(MainText(3, 2, 32), "\x11" + c.path.substr(c.path.size() - 29) + "  ") << c.typed;
  }
}

TEST_F(ChooseFileTest, CancelLeavesTheNameAndAViewerCanBeChosen) {
  Press(kbCtrlS);
  input_.Type("x.klv");
  Press(kbEsc);
  Run();
  EXPECT_EQ(app_->views().EncipheredNameLine->text(), "KELVOED!.KLV");

  app_->PutEvent(Event::Command(cmChooseViewer));
  input_.Type("less");
  Press(kbEnter);
  Run();
  EXPECT_EQ(app_->options().Settings.ViewerName, dir_.Path("less"));
}

}  // namespace
}  // namespace kelvo
