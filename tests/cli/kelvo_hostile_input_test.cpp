// kelvo against damaged and hostile input: stored names that try to leave the directory, cut
// containers, files that are not regular files, and names a shell would take apart. Each gets
// its exit code and one clear line, and nothing is written that was not asked for.

#include <sys/stat.h>

#include "platform/os/system_failure.h"
#include "tests/cli/kelvo_cli_fixture.h"
#include "tests/support/shell_hostile_names.h"

namespace kelvo {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using testing::HostileName;
using testing::KelvoCli;
using testing::kShellHostileNames;
using testing::ProcessOptions;
using testing::ProcessResult;
using testing::ProgramPath;
using testing::RunProgram;

// The arguments for a failure message: each in brackets, control characters as '?'.
std::string Printed(const std::vector<std::string>& args) {
  std::string line;
  for (const std::string& arg : args) line += '[' + Printable(arg) + "] ";
  return line;
}

class KelvoHostileInput : public KelvoCli {
 protected:
  void SetUp() override {
    KelvoCli::SetUp();
    ASSERT_EQ(Kelvo({"encipher", "--password-file", "pw", "plain.txt", "-o", "good.klv"}).exit_code,
              0);
    good_ = Read("good.klv");
  }
  // The good container with another stored name, padded to its 12 bytes.
  std::string WithStoredName(const std::string& name) const {
    std::string field = name;
    field.resize(12, ' ');
    return good_.substr(0, 5) + field + good_.substr(17);
  }
  // Within ten seconds, so that a run that blocks fails instead of hanging the test.
  ProcessResult Bounded(const std::vector<std::string>& args, const ProcessOptions& options = {}) {
    std::vector<std::string> bounded = {"10", ProgramPath("kelvo")};
    bounded.insert(bounded.end(), args.begin(), args.end());
    ProcessOptions in_directory = options;
    in_directory.working_directory = directory();
    return RunProgram("/usr/bin/timeout", bounded, in_directory);
  }
  // Runs `args` and checks its exit code, that standard error holds `message`, and that the
  // directory is as before.
  void ExpectRefused(const std::vector<std::string>& args, int exit_code,
                     const std::string& message, const ProcessOptions& options = {}) {
    const std::vector<std::string> before = Entries();
    const std::map<std::string, std::string> contents = Contents();
    const ProcessResult result = Bounded(args, options);
    EXPECT_EQ(result.exit_code, exit_code) << Printed(args) << "\n" << result.err;
    EXPECT_NE(result.err.find(message), std::string::npos) << Printed(args) << "\n" << result.err;
    EXPECT_EQ(result.out, "") << Printed(args);
    EXPECT_EQ(Entries(), before) << Printed(args) << ": something was written";
    EXPECT_TRUE(Contents() == contents) << Printed(args) << ": a file was changed";
  }

  std::string good_;
};

TEST_F(KelvoHostileInput, StoredNamesThatAreNoPlainFileNameAreRefused) {
  fs::create_directory(Path("box"));
  const struct {
    std::string stored;
    std::string message;
  } cases[] = {
      {"../x", "the stored name '../x' is not a plain file name"},
      {"/etc/x", "the stored name '/etc/x' is not a plain file name"},
      {"a/b", "the stored name 'a/b' is not a plain file name"},
      {"..", "the stored name '..' would leave the directory"},
      {".", "the stored name '.' would leave the directory"},
      {"", "the container stores no name"},
      {"a\\b", "the stored name 'a\\b' is not a plain file name"},
      {"a\0b"s, "the stored name 'a\\x00b' is not a plain file name"},
      {"a\x01z", "the stored name 'a☺z' is not a plain file name"},
      {"a\x7fz", "the stored name 'a⌂z' is not a plain file name"},
      {"\x1b[2J", "the stored name '←[2J' is not a plain file name"},
      {"a\nkelvo: b", "the stored name 'a◙kelvo: b' is not a plain file name"},
  };
  for (const auto& c : cases) {
    Write("box/c.klv", WithStoredName(c.stored));
    ExpectRefused({"decipher", "--password-file", "pw", "box/c.klv"}, 2,
                  "kelvo: 'box/c.klv': " + c.message +
                      "\nkelvo: hint: give the output name: kelvo decipher -o OUT IN\n");
    // A name of the user's own, standard output and a mere check still work.
    const ProcessResult named =
        Kelvo({"decipher", "--password-file", "pw", "-o", "box/out", "box/c.klv"});
    EXPECT_EQ(named.exit_code, 0) << named.err;
    EXPECT_EQ(Read("box/out"), Read("plain.txt"));
    fs::remove(Path("box/out"));
    const ProcessResult piped =
        Kelvo({"decipher", "--password-file", "pw", "box/c.klv", "-o", "-"});
    EXPECT_EQ(piped.out, Read("plain.txt")) << piped.err;
    EXPECT_EQ(Kelvo({"verify", "--password-file", "pw", "box/c.klv"}).exit_code, 0);
    EXPECT_EQ(std::distance(fs::directory_iterator(Path("box")), {}), 1);
  }
  EXPECT_FALSE(Exists("x"));
  // A container that stores its own name would be emptied by its output.
  Write("box/self.klv", WithStoredName("self.klv"));
  ExpectRefused({"decipher", "--force", "--password-file", "pw", "box/self.klv"}, 1,
                "input and output are the same file: 'box/self.klv'");
}

// Every cut of a container shorter than the format allows, as a file and on standard input:
// not a container below the 17 bytes of a plain header, a changed one above; nothing is
// written. A cut that leaves a container's length cannot be told from a whole one: a normal
// one fails its checksum, a HiSec one of 17 bytes is an empty one.
TEST_F(KelvoHostileInput, CutContainersWriteNothing) {
  ASSERT_EQ(Kelvo({"encipher", "--hisec", "--password-file", "pw", "plain.txt", "-o", "hisec.klv"})
                .exit_code,
            0);
  const std::string hisec = Read("hisec.klv");
  fs::remove(Path("hisec.klv"));
  fs::rename(Path("plain.txt"), Path("original.txt"));  // the stored name is free
  for (const bool is_hisec : {false, true}) {
    const std::string& full = is_hisec ? hisec : good_;
    const size_t overhead = is_hisec ? 17 : 23;
    for (size_t length = 0; length < overhead; ++length) {
      SCOPED_TRACE(::testing::Message() << (is_hisec ? "HiSec " : "") << length << " bytes");
      const std::string cut = full.substr(0, length);
      Write("cut.klv", cut);
      int code = 3;
      std::string message = "is not a container: " + std::to_string(length) +
                            (length == 1 ? " byte" : " bytes") +
                            ", shorter than a container header";
      if (length >= 17) {
        code = 5;
        message = length < 19 ? "ends inside its header" : "ends before its checksum";
      }
      ProcessOptions piped;
      piped.stdin_input = cut;
      ExpectRefused({"decipher", "--password-file", "pw", "cut.klv"}, code, message);
      ExpectRefused({"decipher", "--password-file", "pw", "cut.klv", "-o", "out"}, code, message);
      ExpectRefused({"decipher", "--password-file", "pw", "-"}, code, message, piped);
      ExpectRefused({"verify", "--password-file", "pw", "cut.klv"}, code, message);
    }
  }
  // The boundaries.
  Write("cut.klv", good_.substr(0, 23));
  ExpectRefused({"decipher", "--password-file", "pw", "cut.klv", "-o", "out"}, 5,
                "fails its checksum");
  Write("cut.klv", hisec.substr(0, 17));
  ASSERT_EQ(Kelvo({"decipher", "--password-file", "pw", "cut.klv", "-o", "out"}).exit_code, 0);
  EXPECT_EQ(Read("out"), "");
}

// What is not a regular file is refused when it is opened, as input of every command and as
// an output, and kelvo never blocks on a FIFO. A link to a regular file reads that file; an
// output is never written through a link.
TEST_F(KelvoHostileInput, FilesThatAreNoRegularFileAreOpenErrors) {
  fs::create_directory(Path("dir"));
  ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
  fs::create_symlink("missing", Path("dangling"));
  Write("victim", "keep me");
  fs::create_symlink("victim", Path("link"));
  const struct {
    const char* file;
    const char* message;
  } inputs[] = {
      {"dir", "'dir' is a directory"},
      {"fifo", "'fifo' is not a regular file"},
      {"dangling", "cannot open 'dangling': no such file or directory"},
      {"/dev/null", "'/dev/null' is not a regular file"},
      {"/dev/zero", "'/dev/zero' is not a regular file"},
  };
  for (const auto& in : inputs) {
    ExpectRefused({"encipher", "--password-file", "pw", in.file, "-o", "out.klv"}, 2, in.message);
    ExpectRefused({"decipher", "--password-file", "pw", in.file, "-o", "out"}, 2, in.message);
    ExpectRefused({"verify", "--password-file", "pw", in.file}, 2, in.message);
    ExpectRefused({"info", in.file}, 2, in.message);
  }
  for (const char* out : {"dir", "fifo", "dangling", "link", "/dev/null"}) {
    const std::string message = "'"s + out + "' exists and is not a regular file";
    ExpectRefused({"encipher", "--force", "--password-file", "pw", "plain.txt", "-o", out}, 2,
                  message);
    ExpectRefused({"decipher", "--force", "--password-file", "pw", "good.klv", "-o", out}, 2,
                  message);
  }
  // A link planted under the stored name beside the container.
  Write("planted.klv", WithStoredName("link"));
  ExpectRefused({"decipher", "--password-file", "pw", "planted.klv"}, 6, "'link' already exists");
  ExpectRefused({"decipher", "--force", "--password-file", "pw", "planted.klv"}, 2,
                "'link' exists and is not a regular file");
  EXPECT_EQ(Read("victim"), "keep me");

  ASSERT_EQ(Kelvo({"encipher", "--password-file", "pw", "link", "-o", "link.klv"}).exit_code, 0);
  EXPECT_EQ(Read("link.klv").substr(5, 12), "link        ");
  fs::create_directory(Path("sub"));
  fs::create_symlink("../good.klv", Path("sub/good.klv"));
  ASSERT_EQ(Kelvo({"decipher", "--password-file", "pw", "sub/good.klv"}).exit_code, 0);
  EXPECT_EQ(Read("sub/plain.txt"), Read("plain.txt")) << "beside the link";
}

// Names are only ever names: no shell sees them. With "--" or "./" a name that begins with a
// dash is a file like any other; without, it is an option.
TEST_F(KelvoHostileInput, NamesAShellWouldTakeApartAreOrdinaryNames) {
  std::vector<HostileName> cases(std::begin(kShellHostileNames), std::end(kShellHostileNames));
  cases.push_back({"Müller.txt", "Müller.txt"});
  cases.push_back({"bad\xff\xfe.txt", "bad__.txt"});  // not UTF-8: each byte is stored as '_'
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Write(c.name, "text of " + c.name);
    const ProcessResult enciphered = Kelvo({"encipher", "--password-file", "pw", "--", c.name});
    ASSERT_EQ(enciphered.exit_code, 0) << enciphered.err;
    fs::rename(Path(c.name), Path("original"));
    const ProcessResult info = Kelvo({"info", "--", c.name + ".klv"});
    EXPECT_EQ(info.exit_code, 0);
    EXPECT_NE(info.out.find(c.stored), std::string::npos) << info.out;
    const ProcessResult deciphered =
        Kelvo({"decipher", "--password-file", "pw", "--", c.name + ".klv"});
    ASSERT_EQ(deciphered.exit_code, 0) << deciphered.err;
    EXPECT_EQ(Read(c.name), "text of " + c.name) << "the container's name gives it back";
    EXPECT_FALSE(Exists("pwned"));
    fs::remove(Path(c.name));
    fs::remove(Path("original"));
    fs::remove(Path(c.name + ".klv"));
  }
  Write("-", "dash");
  ASSERT_EQ(Kelvo({"encipher", "--password-file", "pw", "./-"}).exit_code, 0);
  EXPECT_EQ(Read("-.klv").substr(5, 12), "-           ");
  Write("-rf", "dash");
  ExpectRefused(
      {"encipher", "--password-file", "pw", "-rf"}, 1,
      "hint: '-rf' is no option; for a file of that name put -- before it, or write ./-rf");
  EXPECT_EQ(Read("-rf"), "dash");
}

// A name with control characters cannot forge a line of kelvo's or steer the terminal: each
// such character is shown as '?'.
TEST_F(KelvoHostileInput, ControlCharactersInNamesArePrintedAsQuestionMarks) {
  const std::string escape = "evil\x1b]0;owned\x07\x1b[2J.klv";
  const std::string newline = "a\nkelvo: b -> c.klv";
  const std::string c1 =
      "evil\xC2\x9B"
      "2J\xC2\xA0.klv";  // CSI in UTF-8; a no-break space stays
  Write(escape, "this is no container, but long enough for a header");
  Write(c1, "this is no container, but long enough for a header");
  Write(newline, "some text");
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"decipher", "--password-file", "pw", escape},
       "kelvo: 'evil?]0;owned??[2J.klv' is not a container (no \"Klv\" signature)\n"},
      {{"info", escape},
       "kelvo: 'evil?]0;owned??[2J.klv' is not a container (no \"Klv\" signature)\n"},
      {{"info", c1}, "kelvo: 'evil?2J\xC2\xA0.klv' is not a container (no \"Klv\" signature)\n"},
      {{"encipher", "-v", "--password-file", "pw", "--name", "n.txt", newline},
       "kelvo: a?kelvo: b -> c.klv -> a?kelvo: b -> c.klv.klv\n"},
      {{"encipher", "--password-file", "pw", "--name", "n.txt", newline},
       "kelvo: 'a?kelvo: b -> c.klv.klv' already exists\nkelvo: hint: use --force to overwrite "
       "it\n"},
  };
  for (const auto& c : cases) {
    const ProcessResult result = Kelvo(c.args);
    EXPECT_EQ(result.err, c.err) << Printed(c.args);
  }
  ASSERT_EQ(Kelvo({"encipher", "--password-file", "pw", "plain.txt", "-o", "a\tb.klv"}).exit_code,
            0);
  const ProcessResult info = Kelvo({"info", "a\tb.klv", "good.klv"});
  EXPECT_NE(info.out.find("file        : a?b.klv\n"), std::string::npos) << info.out;
}

}  // namespace
}  // namespace kelvo
