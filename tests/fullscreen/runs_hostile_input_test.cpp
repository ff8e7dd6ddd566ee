// The full-screen edition's runs against damaged and hostile input: stored names that try to
// leave the directory, cut containers, files that are not regular files and names a shell
// would take apart. Each is refused with its message and leaves nothing behind.

#include <sys/stat.h>

#include "platform/os/code_page.h"
#include "platform/os/system_failure.h"
#include "tests/container/fifo_hang_guard.h"
#include "tests/container/run_test_support.h"
#include "tests/support/shell_hostile_names.h"

namespace kelvo::testing {
namespace {

namespace fs = std::filesystem;

class RunsHostileInputTest : public RunsTest {
 protected:
  // A name as the run gets it: absolute ones as they are, others in the scratch directory.
  std::string Full(const std::string& name) const {
    return name.starts_with('/') ? name : Path(name);
  }
  EncipherEnd EncipherFull(const std::string& original, const std::string& container) {
    return EndOf(EncipherRun(&key_, {Full(original), Full(container)}, Buffers(), screen_));
  }
  std::optional<int> DecipherFull(const std::string& container, const std::string& output) {
    return RunResultOf(DecipherRun(&key_, {Full(container), output.empty() ? "" : Full(output)},
                                   Buffers(), screen_));
  }
  // The texts of the boxes shown, in order.
  std::vector<std::string> MessageTexts() const {
    std::vector<std::string> texts;
    for (const RunMessage& message : screen_.messages) texts.push_back(message.text);
    return texts;
  }
};

TEST_F(RunsHostileInputTest, StoredNamesThatAreNoPlainFileNameAreRefused) {
  fs::create_directory(Path("box"));
  const std::vector<uint8_t> plain = Pattern(10);
  using namespace std::string_literals;
  for (const std::string& stored : {"../x"s, "/etc/x"s, "a/b"s, ".."s, "."s, ""s, "a\\b"s, "a\0b"s,
                                    "a\x01z"s, "a\x7fz"s, "\x1b[2J"s, "a\nb"s}) {
    SCOPED_TRACE("stored '" + Printable(stored) + "'");
    MakeContainer("box/C.KLV", plain, false, stored);
    const std::vector<uint8_t> container = ReadBytes("box/C.KLV");
    screen_ = {};
    EXPECT_EQ(Decipher("box/C.KLV", ""), std::nullopt);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{BadStoredNameMessage().text});
    EXPECT_TRUE(screen_.stored_targets.empty()) << "the name is never shown as the target";
    EXPECT_EQ(Entries(), std::vector<std::string>{"box"});
    EXPECT_EQ(std::distance(fs::directory_iterator(Path("box")), {}), 1);
    EXPECT_TRUE(ReadBytes("box/C.KLV") == container);

    // The message asks for a name of the user's own, and with one the run goes on.
    screen_ = {};
    EXPECT_EQ(Decipher("box/C.KLV", "box/OUT.TXT"), 0);
    EXPECT_TRUE(ReadBytes("box/OUT.TXT") == plain);
    fs::remove(Path("box/OUT.TXT"));
  }
}

// Every cut of a container shorter than the format allows. The first bytes decide the
// warnings (answered "Weiter"); then the run says the container is incomplete and creates
// nothing, under the stored name or a name given. A cut that leaves a container's length is
// indistinguishable from a complete one: a normal one fails its checksum (answered "Ja":
// delete), a HiSec one of 17 bytes is an empty one.
TEST_F(RunsHostileInputTest, CutContainersCreateNothing) {
  fs::create_directory(Path("box"));
  for (const bool hisec : {false, true}) {
    MakeContainer("FULL.KLV", {'x'}, hisec);
    const std::vector<uint8_t> full = ReadBytes("FULL.KLV");
    fs::remove(Path("FULL.KLV"));
    const size_t overhead = hisec ? 17 : 23;
    for (size_t length = 0; length <= overhead; ++length) {
      for (const char* output : {"", "box/OUT.TXT"}) {
        SCOPED_TRACE(::testing::Message()
                     << (hisec ? "HiSec " : "") << length << " bytes, output '" << output << "'");
        Write("box/C.KLV", std::vector<uint8_t>(full.begin(), full.begin() + length));
        std::vector<std::string> expected;
        if (length < 1) expected.push_back(EnvironmentMessage(0x00, 0x47).text);
        if (length < 4) expected.push_back(SignatureMessage().text);
        screen_ = {};
        screen_.answers.assign(expected.size(), cmOK);
        screen_.answers.push_back(cmYes);
        const std::optional<int> result = Decipher("box/C.KLV", output);
        if (length < overhead) {
          expected.push_back(TruncatedMessage().text);
          EXPECT_EQ(result, std::nullopt);
        } else if (hisec) {
          expected.push_back(HiSecMessage().text);
          expected.push_back(DecipherDoneMessage().text);
          EXPECT_EQ(result, 0);
        } else {
          expected.push_back(NotAuthenticMessage().text);
          EXPECT_EQ(result, kRunSumDiffers);
        }
        EXPECT_EQ(MessageTexts(), expected);
        if (length < overhead || !hisec) {
          EXPECT_EQ(Entries(), std::vector<std::string>{"box"});
          EXPECT_EQ(std::distance(fs::directory_iterator(Path("box")), {}), 1);
        }
        EXPECT_EQ(ReadBytes("box/C.KLV").size(), length);
        fs::remove(Path("box/OUT.TXT"));
        fs::remove(Path("box/ORIG.TXT"));
      }
    }
  }
}

// What is not a regular file is an open error, as source and as target, and nothing is written
// through a symbolic link; a link to a regular file reads that file.
class SpecialFilesTest : public RunsHostileInputTest {
 protected:
  SpecialFilesTest() {
    fs::create_directory(Path("DIR"));
    mkfifo(Path("FIFO").c_str(), 0600);
    fs::create_symlink("MISSING", Path("DANGLING"));
    Write("VICTIM", {'v'});
    fs::create_symlink("VICTIM", Path("LINK"));
    Write("A.TXT", Pattern(300));
    MakeContainer("C.KLV", Pattern(300), false);
  }
  // Every entry the test made is as it was.
  void ExpectUntouched() {
    EXPECT_EQ(Entries(), (std::vector<std::string>{"A.TXT", "C.KLV", "DANGLING", "DIR", "FIFO",
                                                   "LINK", "VICTIM"}));
    EXPECT_EQ(ReadBytes("VICTIM"), std::vector<uint8_t>{'v'});
    EXPECT_TRUE(fs::is_fifo(Path("FIFO")));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
  }
};

TEST_F(SpecialFilesTest, SourcesThatAreNoRegularFileAreOpenErrors) {
  for (const char* source : {"DIR", "FIFO", "DANGLING", "/dev/null", "/dev/zero"}) {
    SCOPED_TRACE(source);
    const FifoHangGuard guard(Path("FIFO"));
    screen_ = {};
    EXPECT_EQ(EncipherFull(source, "OUT.KLV"), EncipherEnd::kNotStarted);
    EXPECT_EQ(DecipherFull(source, "OUT.TXT"), std::nullopt);
    EXPECT_EQ(screen_.shown, (std::vector<std::string>{"open error " + Full(source),
                                                       "open error " + Full(source)}));
    ExpectUntouched();
  }
}

TEST_F(SpecialFilesTest, TargetsThatAreNoRegularFileAreOpenErrors) {
  for (const char* target : {"DIR", "FIFO", "DANGLING", "LINK", "/dev/null"}) {
    SCOPED_TRACE(target);
    const FifoHangGuard guard(Path("FIFO"));
    screen_ = {};
    EXPECT_EQ(EncipherFull("A.TXT", target), EncipherEnd::kNotStarted);
    EXPECT_EQ(DecipherFull("C.KLV", target), std::nullopt);
    const std::vector<std::string> refused = {"overwrite " + Full(target),
                                              "open error " + Full(target)};
    std::vector<std::string> expected = refused;
    expected.insert(expected.end(), refused.begin(), refused.end());
    EXPECT_EQ(screen_.shown, expected);
    ExpectUntouched();
  }
}

TEST_F(SpecialFilesTest, ALinkToARegularFileIsReadAsThatFile) {
  Write("VICTIM", Pattern(300));
  EXPECT_EQ(Encipher("LINK", "LINK.KLV"), EncipherEnd::kDone);
  EXPECT_TRUE(ReadBytes("LINK.KLV") ==
              ModelContainer<X87Arithmetic>(kRunsPassword, false, "LINK", Pattern(300)));
  fs::create_symlink("C.KLV", Path("C-LINK.KLV"));
  EXPECT_EQ(Decipher("C-LINK.KLV", ""), 0);
  EXPECT_TRUE(ReadBytes("ORIG.TXT") == Pattern(300)) << "beside the link";
  EXPECT_TRUE(fs::is_symlink(Path("LINK")));
}

// Names are only ever names: no shell sees them, whatever they hold.
TEST_F(RunsHostileInputTest, NamesAShellWouldTakeApartAreOrdinaryNames) {
  std::vector<HostileName> cases(std::begin(kShellHostileNames), std::end(kShellHostileNames));
  cases.push_back({"M\x81ller *.txt", "M\x81ller *.txt"});  // CP437, as the main window holds it
  const std::vector<uint8_t> plain = Pattern(100);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string original = Cp437ToUtf8(c.name);
    Write(original, plain);
    screen_ = {};
    ASSERT_EQ(Encipher(c.name, c.name + ".KLV"), EncipherEnd::kDone);
    fs::remove(Path(original));
    ASSERT_EQ(Decipher(c.name + ".KLV", ""), 0);
    EXPECT_TRUE(ReadBytes(Cp437ToUtf8(c.stored)) == plain);
    EXPECT_FALSE(fs::exists(Path("pwned")) || fs::exists("pwned"));
    fs::remove(Path(Cp437ToUtf8(c.stored)));
    fs::remove(Path(original + ".KLV"));
    EXPECT_TRUE(Entries().empty());
  }
}

}  // namespace
}  // namespace kelvo::testing
