/*
 * Drives whole runs from the main window: names go straight into the input lines, while the
 * password and commands are queued as keys. Nothing happens until Run(), which returns false once
 * the keys are used up, with the last box still on the screen to be checked. The files left in the
 * scratch directory are then compared with model containers.
 */
#include "tests/container/container_test_support.h"
#include "tests/fullscreen/app_fixture.h"
#include "tests/support/scratch_directory.h"

namespace kelvo {
namespace {

class AppRunsTest : public AppTest, protected testing::ScratchDirectory {
 protected:
  AppRunsTest() : ScratchDirectory("kelvo-app") {}

  // An empty deciphered name stays empty; passing it through Path() would put a scratch directory
  // path into the line.
  void Names(const std::string& original, const std::string& enciphered, const std::string& deciphered) {
    app_->views().OriginalNameLine->SetText(Path(original));
    app_->views().EncipheredNameLine->SetText(Path(enciphered));
    app_->views().DecipheredNameLine->SetText(deciphered.empty() ? "" : Path(deciphered));
  }
  // Only queues the keys: the password is typed twice, each time ended by Enter, and is taken in
  // by the next Run().
  void SetPassword(const std::string& password) {
    Press(kbAltP);
    input_.Type(password + "\r" + password + "\r");
  }
};

TEST_F(AppRunsTest, RunsRefuseToStartWithoutAPassword) {
  Press(kbAltV);
  EXPECT_FALSE(Run());
  EXPECT_TRUE(ScreenShows("   Bitte erst Pa\xE1wort eingeben !"));
  EXPECT_TRUE(ScreenShows(" Information "));
}

TEST_F(AppRunsTest, EncipherAndDecipherFromTheMainWindow) {
  std::vector<uint8_t> plain(70000);
  // The i / 300 term keeps the data from repeating every 256 bytes: bytes 0 and 256 are both 0,
  // but byte 512 is 3584 + 1, which is 1 after the cast.
  for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<uint8_t>(i * 7 + i / 300);
  Write("BRIEF.TXT", plain);
  Names("BRIEF.TXT", "BRIEF.KLV", "ZURUECK.TXT");
  SetPassword("Geheim 1");
  // Keys typed ahead are read and dropped by the progress bar: each stage ends at its last box.
  Press(kbAltV);
  EXPECT_FALSE(Run());
  EXPECT_TRUE(ScreenShows("         Codierung beendet."));
  Press(kbAltE);
  EXPECT_FALSE(Run());
  EXPECT_TRUE(ScreenShows("       Decodierung beendet."));
  EXPECT_TRUE(ReadBytes("BRIEF.KLV") ==
              testing::ModelContainer<X87Arithmetic>("Geheim 1", false, "BRIEF.TXT", plain));
  EXPECT_TRUE(ReadBytes("ZURUECK.TXT") == plain);
}

TEST_F(AppRunsTest, TheDeleteBoxDisposesOfTheOriginal) {
  Write("A.TXT", {1, 2, 3});
  Names("A.TXT", "A.KLV", "");
  app_->views().DeleteBox->value = 1;
  app_->views().WipeModeButtons->value = 2;
  app_->views().HiSecBox->value = 1;
  SetPassword("x");
  Press(kbAltV);
  EXPECT_FALSE(Run());
  EXPECT_TRUE(ScreenShows("         Codierung beendet."));
  EXPECT_FALSE(Exists("A.TXT"));
  EXPECT_TRUE(ReadBytes("A.KLV") ==
              testing::ModelContainer<X87Arithmetic>("x", true, "A.TXT", {1, 2, 3}));
  // The one entry left is A.KLV, so the disposal left no renamed or temporary file behind.
  EXPECT_EQ(Entries().size(), 1u);
}

// Ctrl-C, a key in the raw terminal, stops a run as ESC does.
TEST_F(AppRunsTest, EscapeOrCtrlCAbandonsTheRun) {
  Write("BIG.TXT", std::vector<uint8_t>(200000, 0x61));
  Names("BIG.TXT", "BIG.KLV", "");
  SetPassword("x");
  // 0x2E03 has a nonzero low byte, so Press() sends it as character 3 with scan code 0x2E. The
  // password is typed only once, before the loop; the second turn uses the key set in the first.
  for (const uint16_t stop : {uint16_t{0x2E03}, kbEsc}) {
    SCOPED_TRACE(stop);
    Press(kbAltV);
    Press(stop);  // waiting when the first cell is drawn
    EXPECT_FALSE(Run());
    EXPECT_TRUE(ScreenShows("       Codierung abgebrochen."));
    EXPECT_FALSE(Exists("BIG.KLV"));
    // The one entry is BIG.TXT, which an abandoned run must leave in place.
    EXPECT_EQ(Entries().size(), 1u) << "no temporary is left";
  }
}

}  // namespace
}  // namespace kelvo
