// The text-menu runs against damaged and hostile input: stored names that try to leave the
// directory, cut containers, files that are not regular files and names a shell would take
// apart. Each gets its line on the screen and leaves nothing behind.

#include <sys/stat.h>

#include "platform/os/system_failure.h"
#include "tests/container/fifo_hang_guard.h"
#include "tests/support/shell_hostile_names.h"
#include "tests/textmenu/menu_runs_test_support.h"

namespace kelvo::testing {
namespace {

using namespace std::string_literals;

// Row 20 with one of the runs' own failures, at column 15.
std::string OwnFailure(std::string_view cp437) { return kMargin + Cp437ToUtf8(cp437); }

TEST_F(MenuRunsTest, StoredNamesThatAreNoPlainFileNameAreRefused) {
  fs::create_directory("box");
  names().EncipheredName = "box/C.KLV";
  for (const std::string& stored : {"../x"s, "/etc/x"s, "a/b"s, ".."s, "."s, ""s, "a\\b"s, "a\0b"s,
                                    "tab\there"s, "a\x7fz"s, "\x1b[2J"s, "a\nb"s}) {
    SCOPED_TRACE("stored '" + Printable(stored) + "'");
    WriteContainer("box/C.KLV", "data", stored);
    const std::string container = Read("box/C.KLV");
    Decipher("Kelvo\r");
    EXPECT_EQ(Row(20), OwnFailure(menu().messages().MsgBadStoredName));
    EXPECT_EQ(Entries(), std::vector<std::string>{"box"});
    EXPECT_EQ(std::distance(fs::directory_iterator("box"), fs::directory_iterator()), 1);
    EXPECT_EQ(Read("box/C.KLV"), container);
  }
}

// Every cut of a container shorter than the format allows: an empty file cannot be opened as a
// container, a cut signature warns first (answered "fortfahren"), and every other cut is
// incomplete; nothing is created. A cut that leaves a container's length is indistinguishable
// from a complete one: a normal one fails its checksum and keeps its output, as any changed
// container does; a HiSec one of 17 bytes is an empty one.
TEST_F(MenuRunsTest, CutContainersCreateNothing) {
  const MessageSet& msg = menu().messages();
  for (const bool hisec : {false, true}) {
    const std::string full =
        Model(ArithmeticEnvironment::kSoftware, "Kelvo", hisec, "KELVOED!.TXT", "x");
    const size_t overhead = hisec ? 17 : 23;
    for (size_t length = 0; length <= overhead; ++length) {
      SCOPED_TRACE(::testing::Message() << (hisec ? "HiSec " : "") << length << " bytes");
      Write("KELVO_OC.KLV", full.substr(0, length));
      Decipher(length >= 1 && length < 4 ? "Kelvo\rf" : "Kelvo\r");
      if (length == 0) {
        EXPECT_EQ(Row(20, 23), Cp437ToUtf8(msg.MsgDecSourceError));
      } else if (length < overhead) {
        EXPECT_EQ(Row(20), OwnFailure(msg.MsgTruncated));
      } else {
        EXPECT_NE(RowWith(Cp437ToUtf8(hisec ? msg.MsgDecDone : msg.MsgAltered)), 0);
        EXPECT_EQ(Read("KELVOED!.TXT"), "");
        fs::remove("KELVOED!.TXT");
      }
      EXPECT_EQ(Entries(), std::vector<std::string>{"KELVO_OC.KLV"});
      EXPECT_EQ(Read("KELVO_OC.KLV").size(), length);
    }
  }
}

// What is not a regular file is an open error, as source and as target, and nothing is written
// through a symbolic link; a link to a regular file reads that file.
class MenuSpecialFilesTest : public MenuRunsTest {
 protected:
  void SetUp() override {
    MenuRunsTest::SetUp();
    fs::create_directory("DIR");
    mkfifo("FIFO", 0600);
    fs::create_symlink("MISSING", "DANGLING");
    Write("VICTIM", "v");
    fs::create_symlink("VICTIM", "LINK");
    Write("A.TXT", "plain");
    before_ = Entries();
  }
  void ExpectUntouched() {
    EXPECT_EQ(Entries(), before_);
    EXPECT_EQ(Read("VICTIM"), "v");
    EXPECT_TRUE(fs::is_fifo("FIFO"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
  }
  std::vector<std::string> before_;
};

TEST_F(MenuSpecialFilesTest, SourcesThatAreNoRegularFileAreOpenErrors) {
  const MessageSet& msg = menu().messages();
  for (const char* source : {"DIR", "FIFO", "DANGLING", "/dev/null", "/dev/zero"}) {
    SCOPED_TRACE(source);
    const FifoHangGuard guard("FIFO");
    names().OriginalName = source;
    names().EncipheredName = "OUT.KLV";
    Encipher("Kelvo\rn");
    EXPECT_EQ(Row(20, 26), Cp437ToUtf8(msg.MsgEncOpenError));
    names().EncipheredName = source;
    Decipher("Kelvo\r");
    EXPECT_EQ(Row(20, 23), Cp437ToUtf8(msg.MsgDecSourceError));
    ExpectUntouched();
  }
}

TEST_F(MenuSpecialFilesTest, TargetsThatAreNoRegularFileAreOpenErrors) {
  const MessageSet& msg = menu().messages();
  for (const char* target : {"DIR", "FIFO", "DANGLING", "LINK", "/dev/null"}) {
    SCOPED_TRACE(target);
    const FifoHangGuard guard("FIFO");
    names().OriginalName = "A.TXT";
    names().EncipheredName = target;
    Encipher("Kelvo\rn");
    EXPECT_EQ(Row(20, 26), Cp437ToUtf8(msg.MsgEncOpenError));
    ExpectUntouched();
  }
  // A stored name is a name beside the container.
  for (const char* stored : {"DIR", "FIFO", "DANGLING", "LINK"}) {
    SCOPED_TRACE(stored);
    const FifoHangGuard guard("FIFO");
    WriteContainer("C.KLV", "plain", stored);
    names().EncipheredName = "C.KLV";
    Decipher("Kelvo\r");
    EXPECT_EQ(Row(20, 26), Cp437ToUtf8(msg.MsgDecTargetError));
    fs::remove("C.KLV");
    ExpectUntouched();
  }
}

TEST_F(MenuSpecialFilesTest, ALinkToARegularFileIsReadAsThatFile) {
  Write("VICTIM", "plain");
  names().OriginalName = "LINK";
  names().EncipheredName = "LINK.KLV";
  Encipher("Kelvo\rn");
  EXPECT_EQ(Read("LINK.KLV"),
            Model(ArithmeticEnvironment::kSoftware, "Kelvo", false, "LINK", "plain"));
  fs::create_symlink("LINK.KLV", "C-LINK.KLV");
  fs::remove("LINK");
  names().EncipheredName = "C-LINK.KLV";
  Decipher("Kelvo\r");
  EXPECT_EQ(Read("LINK"), "plain") << "beside the link";
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status("LINK")));
}

// Names are only ever names: no shell sees them, whatever they hold.
TEST_F(MenuRunsTest, NamesAShellWouldTakeApartAreOrdinaryNames) {
  std::vector<HostileName> cases(std::begin(kShellHostileNames), std::end(kShellHostileNames));
  cases.push_back({"M\x81ller *.txt", "M\x81ller *.txt"});  // CP437, as typed
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string original = Cp437ToUtf8(c.name);
    Write(original, "plain");
    names().OriginalName = c.name;
    names().EncipheredName = c.name + ".klv";
    Encipher("Kelvo\rn");
    fs::remove(original);
    Decipher("Kelvo\r");
    EXPECT_EQ(names().DecipheredFileName(), c.stored);
    EXPECT_EQ(Read(Cp437ToUtf8(c.stored)), "plain");
    EXPECT_FALSE(fs::exists("pwned"));
    fs::remove(Cp437ToUtf8(c.stored));
    fs::remove(original + ".klv");
    EXPECT_TRUE(Entries().empty());
  }
}

}  // namespace
}  // namespace kelvo::testing
