// kelvo as a script meets it: arguments in, files, exit code and messages out.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "cipher/x87/x87_choice.h"
#include "platform/os/code_page.h"
#include "tests/cli/held_input.h"
#include "tests/cli/kelvo_cli_fixture.h"
#include "tests/container/other_processor_container.h"

namespace kelvo {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using testing::KelvoCli;
using testing::ReadAll;
using testing::Summary;
using testing::ProcessOptions;
using testing::ProcessResult;
using testing::ProgramPath;
using testing::RunProgram;

// Takes one text through encipher and decipher by way of the default names: plain.txt becomes
// plain.txt.klv, and that goes back to the stored name. Decipher gets no --env, so the container
// itself has to say which environment wrote it.
TEST_F(KelvoCli, RoundTripInEachEnvironment) {
  for (const char* environment : {"x87", "soft"}) {
    SCOPED_TRACE(environment);
    ProcessResult result =
        Kelvo({"encipher", "--env", environment, "--password-file", "pw", "plain.txt"});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const std::string container = Read("plain.txt.klv");
    // The text is 14 bytes long and the framing 23: one code byte, the 16 bytes compared below,
    // and six more that a HiSec container, just 17 bytes longer than its payload, does without.
    ASSERT_EQ(container.size(), 14u + 23u);
    EXPECT_EQ(static_cast<uint8_t>(container[0]), environment == std::string("x87") ? 0x47 : 0x44);
    // The s suffix matters: as a plain C string the expected value would end at the zero byte
    // after "Klv". The name field is 12 bytes wide, so the nine letters of "plain.txt" are
    // followed by three spaces.
    EXPECT_EQ(container.substr(1, 16), "Klv\0plain.txt   "s);

    // Decipher refuses to replace an existing file unless forced, so the original has to leave
    // that name first. Under its new name it also serves as the text to compare with.
    fs::rename(Path("plain.txt"), Path("original.txt"));
    result = Kelvo({"decipher", "--password-file", "pw", "plain.txt.klv"});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(Read("plain.txt"), Read("original.txt"));
    // Clears the way for the next environment: plain.txt.klv would make the unforced encipher stop
    // with code 6. The deciphered plain.txt stays and is the input of the next round.
    fs::remove(Path("original.txt"));
    fs::remove(Path("plain.txt.klv"));
  }
}

// Containers of the model and of processors whose last bits differ from the correctly rounded
// ones open with either x87 arithmetic; one the search found says so.
TEST_F(KelvoCli, X87ContainersOpenWhateverProcessorWroteThem) {
  const std::vector<uint8_t> plain = testing::AllByteValues(3000);
  Write("plain.bin", std::string(plain.begin(), plain.end()));
  // The model writes this container even where a real x87 unit is present, so one entry of the
  // list below has the same origin on all machines.
  ASSERT_EQ(
      Kelvo({"--x87", "model", "encipher", "--password-file", "pw", "-o", "model.klv", "plain.bin"})
          .exit_code,
      0);
  struct Container {
    std::string name;
    std::string password_file;
    bool searched;  // neither the key written here nor this unit's own
  };
  std::vector<Container> containers = {{"model.klv", "pw", false}};
  const auto& cases = testing::HardLastBitsCases();
  for (size_t n = 0; n < cases.size(); ++n) {
    const std::vector<uint8_t> hard = testing::HardCaseContainer(cases[n], plain, "hard.bin");
    const std::string name = "hard-" + std::to_string(n);
    Write(name + ".klv", std::string(hard.begin(), hard.end()));
    // The case holds its password as code page 437 bytes, but a password file is read as UTF-8
    // text, so it is converted here. The key computed below takes the raw bytes, and both routes
    // must end at the same password.
    Write(name + "-pw", Cp437ToUtf8(cases[n].password) + "\n");
    x87::TranscendentalCalls calls;
    // Works out what this machine's own arithmetic makes of the password, to learn whether kelvo
    // can open the container directly or has to search for the last bits of another processor.
    const auto unit =
        MixWithLastBits(testing::Bytes(cases[n].password), calls, x87::LastBitsBase::kNative, {});
    const auto hard_starts = testing::HardCaseStarts(cases[n]);
    // Shuffle and offset must both agree before the container counts as this unit's own. If either
    // side yields no result, the container is expected to need the search.
    const bool unit_own = unit && hard_starts && unit->shuffle == hard_starts->shuffle &&
                          unit->offset == hard_starts->offset;
    containers.push_back({name + ".klv", name + "-pw", !unit_own});
  }
  // Runs the whole list once for each implementation available on this machine, so a container
  // written by one arithmetic is also opened by the other.
  for (const X87Implementation x87 : testing::X87ImplementationsHere()) {
    ProcessOptions chosen;
    // Here the choice is made through the environment variable, while the model container above
    // was made with the --x87 option, so both ways of choosing are exercised.
    chosen.environment = {std::string("KELVO_X87=") +
                          (x87 == X87Implementation::kModel ? "model" : "native")};
    for (const Container& c : containers) {
      SCOPED_TRACE(c.name + " " + chosen.environment[0]);
      // All containers decipher to the same out.bin, which exists from the second one on; without
      // --force those runs would end with code 6.
      ProcessResult result = Kelvo(
          {"decipher", "--force", "--password-file", c.password_file, "-o", "out.bin", c.name},
          chosen);
      ASSERT_EQ(result.exit_code, 0) << result.err;
      EXPECT_EQ(Read("out.bin"), std::string(plain.begin(), plain.end()));
      result = Kelvo({"verify", "--password-file", c.password_file, c.name}, chosen);
      EXPECT_EQ(result.exit_code, 0) << result.err;
      // Comparing two truth values checks both directions: a searched container without the remark
      // fails, and so does the remark on a container that needed no search. What is expected does
      // not depend on the chosen implementation.
      EXPECT_EQ(result.err.find("written on another processor family") != std::string::npos,
                c.searched)
          << result.err;
    }
  }
}

// Nothing confirms a HiSec key: the last bits taken are those written, and kelvo says which.
TEST_F(KelvoCli, HiSecX87SaysWhichLastBitsItTook) {
  Write("plain.bin", std::string(5000, 'k'));
  // Correctly rounded last bits can be had on any machine, while those of the unit need a real
  // one, so the second round is added only where it exists.
  std::vector<std::string> bits = {"rounded"};
  if (X87UnitPresent()) bits.push_back("unit");
  for (const std::string& written : bits) {
    SCOPED_TRACE(written);
    ASSERT_EQ(Kelvo({"--x87-bits", written, "encipher", "--hisec", "--force", "--password-file",
                     "pw", "-o", "c.klv", "plain.bin"})
                  .exit_code,
              0);
    // Decipher is told the same last bits as encipher was. With others a HiSec container could
    // give noise and still exit with 0, which is why the text is compared below and not just the
    // exit code.
    const ProcessResult result = Kelvo({"--x87-bits", written, "decipher", "--force",
                                        "--password-file", "pw", "-o", "out.bin", "c.klv"});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(Read("out.bin"), Read("plain.bin"));
    const std::string taken = written == "rounded" ? "with the correctly rounded last bits"
                                                   : "with the last bits of this x87 unit";
    EXPECT_NE(result.err.find("'c.klv' was deciphered " + taken), std::string::npos) << result.err;
    // The hint to try the other last bits is expected only where there are others to try. Without
    // a unit, the rounded ones are all this machine can offer.
    if (X87UnitPresent()) {
      const std::string other =
          written == "rounded" ? "try --x87-bits unit" : "try --x87-bits rounded";
      EXPECT_NE(result.err.find(other), std::string::npos) << result.err;
    }
  }
  // A soft HiSec container has no last bits to speak of.
  ASSERT_EQ(Kelvo({"encipher", "--env", "soft", "--hisec", "--force", "--password-file", "pw", "-o",
                   "s.klv", "plain.bin"})
                .exit_code,
            0);
  // No --x87-bits is given and the container is a soft one, so the message must not send the user
  // looking for last bits that played no part.
  const ProcessResult soft =
      Kelvo({"decipher", "--force", "--password-file", "pw", "-o", "out.bin", "s.klv"});
  EXPECT_EQ(soft.err.find("last bits"), std::string::npos) << soft.err;
}

TEST_F(KelvoCli, HiSecPasswordFromDescriptorAndCutName) {
  Write("a-rather-long-name.txt", std::string(70000, 'x'));
  ProcessOptions password_on_fd3;
  // Just the first line is the password, and its carriage return is not part of it. The decipher
  // below proves both: it uses the file "pw", which holds "Kelvo" and a bare newline, and must get
  // the same text back.
  password_on_fd3.fd3_input = "Kelvo\r\nignored\n";
  ProcessResult result =
      Kelvo({"encipher", "--hisec", "--password-fd", "3", "a-rather-long-name.txt", "-o", "c.klv"},
            password_on_fd3);
  ASSERT_EQ(result.exit_code, 0) << result.err;
  // Cutting a name is no failure: the exit code stays 0 and a note tells what was stored. The
  // first 12 characters of 'a-rather-long-name.txt' are 'a-rather-lon'.
  EXPECT_NE(result.err.find("note: the container stores the name 'a-rather-long-name.txt' as "
                            "'a-rather-lon' (12 bytes at most, in code page 437)\n"),
            std::string::npos)
      << result.err;
  // HiSec adds 17 bytes, the code byte and the 16 of signature and name, against 23 for an
  // ordinary container. Nothing is left in it that could confirm a password.
  EXPECT_EQ(Read("c.klv").size(), 70000u + 17u);

  // Info is given no password: all it prints comes from the header and the file size, the payload
  // being 70017 - 17 = 70000 bytes.
  result = Kelvo({"info", "c.klv"});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out,
            "environment : version 2.1, with 80387 processor\n"
            "mode        : HiSec\n"
            "stored name : a-rather-lon\n"
            "payload     : 70000 bytes\n");

  // With no -o the output takes the stored name, so the text comes back under the cut name and
  // does not collide with the original, which is still in the directory.
  result = Kelvo({"decipher", "--password-file", "pw", "c.klv"});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(result.err.find("HiSec container"), std::string::npos) << result.err;
  EXPECT_EQ(Read("a-rather-lon"), Read("a-rather-long-name.txt"));
}

TEST_F(KelvoCli, StoredNameGoesBesideTheContainer) {
  // Container and output sit one level below the working directory, so a file written to the wrong
  // one of the two places would be noticed.
  fs::create_directory(Path("sub"));
  ASSERT_EQ(Kelvo({"encipher", "--password-file", "pw", "--name", "Müller.txt", "plain.txt", "-o",
                   "sub/x.klv"})
                .exit_code,
            0);
  // "ü" is stored as code page 437 byte 0x81 and comes back as UTF-8.
  EXPECT_EQ(Read("sub/x.klv").substr(5, 12), "M\x81ller.txt  ");
  // The output name is made from the directory of the container argument and the name stored
  // inside it: "sub/" and "Müller.txt", not "Müller.txt" in the directory kelvo runs in.
  const ProcessResult result = Kelvo({"decipher", "--password-file", "pw", "sub/x.klv"});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(Read("sub/Müller.txt"), Read("plain.txt"));
}

TEST_F(KelvoCli, ForceReplacesAnExistingOutput) {
  Write("plain.txt.klv", "old");
  // A refusal must come before the existing file is touched, hence the check of its content after
  // the exit code. The same command with --force then succeeds.
  EXPECT_EQ(Kelvo({"encipher", "--password-file", "pw", "plain.txt"}).exit_code, 6);
  EXPECT_EQ(Read("plain.txt.klv"), "old");
  EXPECT_EQ(Kelvo({"encipher", "--force", "--password-file", "pw", "plain.txt"}).exit_code, 0);
  EXPECT_EQ(Read("plain.txt.klv").size(), 14u + 23u);
}

// Gives back a copy with one byte exchanged; text is taken by value, so the caller's container
// stays as it was. The offset must lie inside the text, as the index is not checked.
std::string WithByte(std::string text, size_t offset, char byte) {
  text[offset] = byte;
  return text;
}

// Each failure: its exit code, its message, and nothing written.
TEST_F(KelvoCli, FailuresTable) {
  // All the damaged containers below are cut or patched from this one, 37 bytes long: the code
  // byte at 0, "Klv" and a zero at 1 to 4, the name at 5 to 16, and the rest from 17 on.
  ASSERT_EQ(Kelvo({"encipher", "--password-file", "pw", "plain.txt", "-o", "good.klv"}).exit_code,
            0);
  const std::string good = Read("good.klv");
  // Flips the lowest bit of a byte behind the header. The header still reads well and the password
  // is still accepted, so it takes the checksum to notice, which gives code 5 and not 3 or 4.
  Write("changed.klv", WithByte(good, 20, good[20] ^ 1));
  // The first 21 of 37 bytes hold a whole header, so this is recognized as a container, but one
  // that ends too early: code 5. The ten bytes of short.klv do not even hold the header: code 3.
  Write("truncated.klv", good.substr(0, 21));
  Write("short.klv", good.substr(0, 10));
  Write("unknown-code.klv", WithByte(good, 0, 0x40));
  // Puts another name into the 12-byte field without moving anything behind it. "../evil.txt" has
  // 11 characters, so one space fills it up; "exists.txt" in exists.klv below has ten and needs
  // two.
  Write("evil-name.klv", good.substr(0, 5) + "../evil.txt " + good.substr(17));
  Write("exists.txt", "keep me");
  Write("exists.klv", good.substr(0, 5) + "exists.txt  " + good.substr(17));
  fs::create_directory(Path("dir"));
  // A plain open of a FIFO for reading waits until somebody opens it for writing, which nobody
  // does here. The case that names it therefore has to be refused without waiting.
  mkfifo(Path("fifo").c_str(), 0600);
  // A relative link target is resolved from the directory of the link, so this points at the
  // plain.txt beside it. It serves both as an output that must not be replaced and as an input
  // that must not be wiped.
  fs::create_symlink("plain.txt", Path("link"));
  ASSERT_EQ(Kelvo({"encipher", "--hisec", "--password-file", "pw", "plain.txt", "-o", "hisec.klv"})
                .exit_code,
            0);
  Write("linked.klv", good);
  // Rekey puts a new file in place of the old one, so a second hard link would go on showing the
  // container under the old password. This pair makes that situation.
  fs::create_hard_link(Path("linked.klv"), Path("linked-too.klv"));
  fs::create_symlink("good.klv", Path("good-link.klv"));

  // One command line, the exit code it must end with, and a piece of text that must appear
  // somewhere in its error output.
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    std::string message;
  };
  // The codes group as follows: 1 for a request refused as such, 2 for a file that cannot be read
  // or created, 3 for no container, 4 for a wrong password, 5 for a changed container, 6 for an
  // existing output, 7 for the wrong environment and 8 for a password that is missing or refused.
  // Since no case may change the directory, their order does not matter and new ones can go
  // anywhere.
  const std::vector<Case> cases = {
      {{}, 1, "usage: kelvo COMMAND"},
      {{"encipher", "--password-file", "pw", "-o", "x.klv", "plain.txt", "pw"},
       1,
       "one input only"},
      {{"encipher", "--password", "x", "plain.txt"}, 1, "--password"},
      {{"decipher", "--password-fd", "0"}, 1, "--password-fd 0 is standard input"},
      {{"encipher", "--password-fd", "0", "plain.txt", "-"}, 1, "--password-fd 0 is standard input"},
      {{"encipher", "--env", "fpu", "plain.txt"}, 1, "fpu"},
      {{"encipher", "--password-file", "pw", "--password-fd", "3", "plain.txt"},
       1,
       "cannot be used together"},
      {{"encipher", "--password-file", "pw", "missing.txt"}, 2, "missing.txt"},
      {{"encipher", "--password-file", "pw", "dir"}, 2, "is a directory"},
      {{"encipher", "--password-file", "pw", "fifo", "-o", "f.klv"}, 2, "not a regular file"},
      {{"encipher", "--password-file", "pw", "plain.txt", "-o", "plain.txt"}, 1, "same file"},
      {{"encipher", "--password-file", "pw", "plain.txt", "-o", "dir/../good.klv"},
       6,
       "already exists"},
      // --force replaces only a regular file, so the hint does not offer it for anything else.
      {{"encipher", "--password-file", "pw", "plain.txt", "-o", "dir"},
       6,
       "'dir' already exists\nkelvo: hint: it is not a regular file, which --force never "
       "replaces: give another output name\n"},
      {{"decipher", "--password-file", "pw", "good.klv", "-o", "link"},
       6,
       "'link' already exists\nkelvo: hint: it is not a regular file, which --force never "
       "replaces: give another output name\n"},
      {{"decipher", "--password-file", "pw", "exists.klv"},
       6,
       "'exists.txt' already exists\nkelvo: hint: use --force to overwrite it, or give another "
       "output name\n"},
      {{"encipher", "--password-file", "empty-pw", "plain.txt", "-o", "e.klv"},
       8,
       "empty password"},
      {{"encipher", "--password-file", "missing-pw", "plain.txt", "-o", "e.klv"}, 8, "missing-pw"},
      {{"encipher", "plain.txt", "-o", "e.klv"}, 8, "no terminal"},
      {{"encipher", "--password-file", "pw", "--name", "../x", "plain.txt", "-o", "e.klv"},
       1,
       "not a plain file name"},
      // An empty --name is a name given, and refused, not the input's name stored silently.
      {{"encipher", "--password-file", "pw", "--name", "", "plain.txt", "-o", "e.klv"},
       1,
       "no name"},
      {{"encipher", "--password-file", "pw", "--name", "", "-", "-o", "e.klv"}, 1, "no name"},
      {{"decipher", "--password-file", "pw", "plain.txt", "-o", "out"}, 3, "not a container"},
      {{"decipher", "--password-file", "pw", "short.klv", "-o", "out"},
       3,
       "shorter than a container header"},
      {{"decipher", "--password-file", "pw", "unknown-code.klv", "-o", "out"},
       3,
       "unknown environment code 0x40"},
      {{"decipher", "--password-file", "other-pw", "good.klv", "-o", "out"}, 4, "wrong password"},
      {{"verify", "--password-file", "other-pw", "good.klv"}, 4, "wrong password"},
      {{"verify", "--password-file", "pw", "changed.klv"}, 5, "fails its checksum"},
      {{"decipher", "--password-file", "pw", "changed.klv", "-o", "out"}, 5, "fails its checksum"},
      {{"decipher", "--password-file", "pw", "truncated.klv", "-o", "out"},
       5,
       "ends before its checksum"},
      {{"decipher", "--password-file", "pw", "exists.klv"}, 6, "'exists.txt' already exists"},
      {{"decipher", "--password-file", "pw", "--env", "soft", "good.klv", "-o", "out"},
       7,
       "written in the x87 environment (0x47)"},
      {{"decipher", "--password-file", "pw", "evil-name.klv"},
       2,
       "'../evil.txt' is not a plain file name"},
      {{"decipher", "--password-file", "pw", "good.klv", "-o", "dir/nothere/out"}, 2, "nothere"},
      // Root may write anywhere its permission bits say, so the unwritable directories are ones
      // no permission opens: sysfs refuses new files, and a regular file holds no entries.
      {{"decipher", "--password-file", "pw", "good.klv", "-o", "/sys/out"},
       2,
       "cannot create '/sys/out'"},
      {{"decipher", "--password-file", "pw", "good.klv", "-o", "plain.txt/out"},
       2,
       "not a directory"},
      {{"info", "dir"}, 2, "is a directory"},
      {{"info", "truncated.klv"}, 5, "changed container: 'truncated.klv' ends before its checksum"},
      {{"decipher", "--password-env", "KELVO_UNSET_VARIABLE", "good.klv", "-o", "out"},
       8,
       "not set"},
      // The input is disposed of only after a run whose output is on disk, and only where
      // that is safe.
      {{"decipher", "--wipe", "--password-file", "other-pw", "good.klv", "-o", "out"},
       4,
       "wrong password"},
      {{"decipher", "--delete", "--password-file", "pw", "changed.klv", "-o", "out"},
       5,
       "fails its checksum"},
      {{"decipher", "--zero", "--password-file", "pw", "exists.klv"}, 6, "already exists"},
      {{"encipher", "--wipe", "--password-file", "pw", "link", "-o", "l.klv"},
       1,
       "'link' is a symbolic link: --wipe is for regular files"},
      {{"encipher", "--zero", "--password-file", "pw", "--name", "x", "-", "-o", "s.klv"},
       1,
       "--zero cannot dispose of standard input"},
      {{"decipher", "--delete", "--password-file", "pw", "good.klv", "-o", "-"},
       1,
       "standard output is not safely on disk"},
      {{"decipher", "--wipe", "--password-file", "pw", "hisec.klv", "-o", "out"},
       1,
       "'hisec.klv' is a HiSec container: nothing confirms the password"},
      {{"encipher", "--delete", "--wipe", "--password-file", "pw", "plain.txt", "-o", "e.klv"},
       1,
       "--delete and --wipe cannot be used together"},
      {{"verify", "--wipe", "--password-file", "pw", "good.klv"}, 1, "--wipe"},
      // A rekey that cannot be done replaces nothing.
      {{"rekey", "--password-file", "other-pw", "--new-password-file", "pw", "good.klv"},
       4,
       "wrong password for 'good.klv'"},
      {{"rekey", "--password-file", "pw", "--new-password-file", "other-pw", "changed.klv"},
       5,
       "changed container: 'changed.klv' fails its checksum; it is left as it was"},
      {{"rekey", "--password-file", "pw", "--new-password-file", "other-pw", "truncated.klv"},
       5,
       "changed container: 'truncated.klv' ends before its checksum; it is left as it was"},
      {{"rekey", "--password-file", "pw", "--new-password-file", "other-pw", "short.klv"},
       3,
       "shorter than a container header"},
      {{"rekey", "--password-file", "pw", "--new-password-file", "other-pw", "unknown-code.klv"},
       3,
       "unknown environment code 0x40\n"},
      {{"rekey", "--password-file", "pw", "--new-password-file", "other-pw", "hisec.klv"},
       1,
       "'hisec.klv' is a HiSec container: nothing in it could tell a wrong old password, and its "
       "only copy would be replaced by noise\nkelvo: hint: decipher it"},
      {{"rekey", "--password-file", "pw", "--new-password-file", "other-pw", "linked.klv"},
       1,
       "'linked.klv' has other hard links, which would keep the old container"},
      {{"rekey", "--password-file", "pw", "--new-password-file", "other-pw", "good-link.klv"},
       1,
       "'good-link.klv' is a symbolic link: rekey replaces the file itself"},
      {{"rekey", "--password-file", "pw", "--new-password-file", "other-pw", "-"},
       1,
       "rekey replaces container files, not a stream"},
      {{"rekey", "--password-file", "pw", "--new-password-file", "other-pw", "dir"},
       2,
       "'dir' is a directory"},
      {{"rekey", "--password-file", "pw", "--new-password-file", "empty-pw", "good.klv"},
       8,
       "empty new password"},
      {{"rekey", "--password-file", "empty-pw", "--new-password-file", "pw", "good.klv"},
       8,
       "empty old password"},
      {{"rekey", "--password-file", "pw", "good.klv"},
       8,
       "no terminal to ask for the new password (use --new-password-file, --new-password-fd or "
       "--new-password-env)"},
      {{"rekey", "--new-password-file", "pw", "good.klv"},
       8,
       "no terminal to ask for the old password (use --password-file, --password-fd or "
       "--password-env)"},
      // The reference first: a password it refuses enciphers nothing.
      {{"encipher", "--keyref", "good.klv", "--password-file", "other-pw", "plain.txt", "-o",
        "e.klv"},
       4,
       "wrong password for 'good.klv'\nkelvo: hint: nothing is enciphered"},
      {{"encipher", "--keyref", "hisec.klv", "--password-file", "pw", "plain.txt", "-o", "e.klv"},
       1,
       "'hisec.klv' is a HiSec container: nothing in it confirms a password"},
      {{"encipher", "--keyref", "changed.klv", "--password-file", "pw", "plain.txt", "-o", "e.klv"},
       5,
       "changed container: 'changed.klv' fails its checksum"},
      {{"encipher", "--keyref", "plain.txt", "--password-file", "pw", "plain.txt", "-o", "e.klv"},
       3,
       "'plain.txt' is not a container"},
      {{"encipher", "--keyref", "-", "--password-file", "pw", "plain.txt", "-o", "e.klv"},
       1,
       "--keyref names a container file, not a stream"},
  };
  // Both snapshots are taken after the last preparation, so a file needed by a new case has to be
  // written above this point. Names alone would not do: a rekey that replaced good.klv would leave
  // the list of names as it was.
  const std::vector<std::string> before = Entries();
  const std::map<std::string, std::string> contents = Contents();
  for (const Case& c : cases) {
    const ProcessResult result = Kelvo(c.args);
    std::string command;
    for (const std::string& arg : c.args) command += arg + " ";
    EXPECT_EQ(result.exit_code, c.exit_code) << command << "\n" << result.err;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << command << "\n" << result.err;
    EXPECT_EQ(Entries(), before) << command << ": something was written";
    // Written as EXPECT_TRUE of a comparison because EXPECT_EQ would print the contents of all
    // files, containers included, when it fails.
    EXPECT_TRUE(Contents() == contents) << command << ": a file was changed";
  }
  EXPECT_EQ(Read("exists.txt"), "keep me");
}

TEST_F(KelvoCli, FullDiskLeavesNothingBehind) {
  // Replaces the short text of the fixture with 64 KiB, so that container and plaintext both run
  // well past the file size limit set below.
  Write("plain.txt", std::string(64 * 1024, 'p'));
  Write("big.txt.klv", "old container");
  ASSERT_EQ(Kelvo({"encipher", "--password-file", "pw", "plain.txt", "-o", "good.klv"}).exit_code,
            0);
  const std::vector<std::string> before = Entries();
  // Kept to show that the input of the --wipe run survives byte for byte when its output could not
  // be finished.
  const std::string container = Read("good.klv");
  // A file size limit makes writes past 16 KiB fail as a full disk would.
  const std::string limited = "trap '' XFSZ; ulimit -f 16; exec \"$0\" \"$@\"";
  ProcessOptions in_directory;
  // These runs start the shell and not kelvo directly, so they bypass Kelvo() and have to set the
  // working directory themselves.
  in_directory.working_directory = directory();
  // Standard input is supplied to all four runs, though only the last one names "-" and asks for
  // it.
  in_directory.stdin_input = Read("plain.txt");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"encipher", "--force", "--password-file", "pw", "plain.txt", "-o",
                                 "big.txt.klv"},
        std::vector<std::string>{"decipher", "--password-file", "pw", "good.klv", "-o", "big.txt"},
        // A run that fails never reaches the disposal of its input.
        std::vector<std::string>{"decipher", "--wipe", "--password-file", "pw", "good.klv", "-o",
                                 "big.txt"},
        // Standard input goes through the threads that read ahead and write behind.
        std::vector<std::string>{"encipher", "--force", "--password-file", "pw", "--name",
                                 "plain.txt", "-", "-o", "big.txt.klv"}}) {
    // With sh -c the first argument after the script becomes $0, here the path of kelvo, and the
    // rest become $@. The exec then hands kelvo both the limit and the ignored XFSZ signal. Left
    // at its default, that signal would kill the process at the limit; ignored, it lets the write
    // fail with an error that kelvo can report.
    std::vector<std::string> shell_args = {"-c", limited, ProgramPath("kelvo")};
    shell_args.insert(shell_args.end(), args.begin(), args.end());
    const ProcessResult result = RunProgram("/bin/sh", shell_args, in_directory);
    EXPECT_EQ(result.exit_code, 2) << args[0] << ": " << result.err;
    EXPECT_NE(result.err.find("too large"), std::string::npos) << result.err;
    // Two of the runs use --force on this very name. The old container may go only once the new
    // one is complete, so after a failed write it must still be there whole.
    EXPECT_EQ(Read("big.txt.klv"), "old container");
    EXPECT_EQ(Read("good.klv"), container);
    // The same names as before mean that neither a partial big.txt nor a temporary file was left.
    EXPECT_EQ(Entries(), before) << args[0];
  }
}

TEST_F(KelvoCli, HelpListsTheExitCodes) {
  // Help that was asked for goes to standard output with code 0, unlike the usage text for an
  // empty command line, which goes to the error output with code 1.
  const ProcessResult result = Kelvo({"--help"});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_NE(result.out.find("8  password refused"), std::string::npos);
}

// Before any option: what the cipher does not protect, and what to use instead.
TEST_F(KelvoCli, HelpSaysWhatTheCipherDoesNotProtect) {
  const std::string help = Kelvo({"--help"}).out;
  // As one line: where the words wrap is the terminal's width, not what is said.
  std::string top = help.substr(0, help.find("Usage:"));
  // A phrase such as "share one key" may be broken across two lines; with the line breaks turned
  // into spaces it is still found.
  std::replace(top.begin(), top.end(), '\n', ' ');
  for (const char* said : {"not modern cryptography", "no salt and no authentication",
                           "share one key", "reordered bytes", "short password", "age or gpg"}) {
    EXPECT_NE(top.find(said), std::string::npos) << said << " is not said first:\n" << help;
  }
  // A short password from a file is the user's own choice; only a typed one is warned of.
  Write("short-pw", "1234\n");
  // Four characters count as short, yet the error output must stay empty, so that a script with
  // such a password file sees no unexpected message.
  const ProcessResult from_file = Kelvo({"encipher", "--password-file", "short-pw", "plain.txt"});
  EXPECT_EQ(from_file.exit_code, 0) << from_file.err;
  EXPECT_EQ(from_file.err, "");
}

// Results come back in argument order whatever finishes first; the exit code is the first
// failure's, and the files after a failure are still done.
TEST_F(KelvoCli, SeveralFilesReportInOrder) {
  // Three MiB against the 14 bytes of plain.txt: the first argument takes far longer than the
  // others, so reports printed as the jobs finish would come out in another order than the one
  // expected below.
  Write("big.txt", std::string(3 << 20, 'b'));  // finishes last with several jobs
  ASSERT_EQ(Kelvo({"encipher", "--password-file", "pw", "big.txt", "plain.txt"}).exit_code, 0);
  fs::create_directory(Path("out"));
  // Moving the containers makes their outputs land in "out", while the originals stay where they
  // are for the comparison.
  for (const char* name : {"big.txt.klv", "plain.txt.klv"}) {
    fs::rename(Path(name), Path("out/"s + name));
  }
  Write("out/not.klv", "no container here");
  const ProcessResult result =
      Kelvo({"decipher", "--jobs", "3", "--password-file", "pw", "out/big.txt.klv", "out/not.klv",
             "out/missing.klv", "out/plain.txt.klv"});
  // Two files fail, not.klv with 3 and missing.klv with 2. The result is 3 because not.klv stands
  // first among the arguments, not because the number is higher.
  EXPECT_EQ(result.exit_code, 3) << result.err;
  EXPECT_EQ(result.err,
            "kelvo: out/big.txt.klv -> out/big.txt\n"
            "kelvo: 'out/not.klv' is not a container (no \"Klv\" signature)\n"
            "kelvo: cannot open 'out/missing.klv': no such file or directory\n"
            "kelvo: out/plain.txt.klv -> out/plain.txt\n");
  EXPECT_EQ(Read("out/big.txt"), Read("big.txt"));
  EXPECT_EQ(Read("out/plain.txt"), Read("plain.txt"));

  // verify checks without writing, and two containers of one stored name do not race for it.
  fs::copy_file(Path("out/plain.txt.klv"), Path("out/copy.klv"));
  const std::vector<std::string> before = Entries();
  // The walk meets not.klv as well, so the code is 3 again, and copy.klv must be reported as
  // matching all the same.
  const ProcessResult verified = Kelvo({"verify", "--password-file", "pw", "--recursive", "out"});
  EXPECT_EQ(verified.exit_code, 3) << verified.err;
  EXPECT_NE(verified.err.find("kelvo: out/copy.klv: check bytes and checksum match\n"),
            std::string::npos)
      << verified.err;
  EXPECT_EQ(Entries(), before);
  // With this file still in place the next run would end with code 6 merely because the output
  // exists. Once it is gone, the same code can only come from the two containers claiming one
  // name.
  fs::remove(Path("out/plain.txt"));
  const ProcessResult same_name =
      Kelvo({"decipher", "--password-file", "pw", "out/copy.klv", "out/plain.txt.klv"});
  EXPECT_EQ(same_name.exit_code, 6) << same_name.err;
  EXPECT_NE(same_name.err.find("'out/plain.txt' is already the output of 'out/copy.klv'"),
            std::string::npos)
      << same_name.err;
}

// One job or many, the same bytes: the files share one key and its offset recording.
TEST_F(KelvoCli, JobsDoNotChangeTheOutput) {
  for (const char* sub : {"one", "many"}) {
    fs::create_directories(Path(sub) + "/deep");
    for (int i = 0; i < 6; ++i) {
      // Even numbers go to the top directory and odd ones to "deep", so both levels of the walk
      // have files to work on.
      const std::string name = std::string(sub) + (i % 2 ? "/deep/f" : "/f") + std::to_string(i);
      // The sizes grow with the square of i, from 5 bytes for f0 and 37005 for f1 to 925005 for
      // f5, which gives the jobs unequal work. Each file is filled with a letter of its own, so
      // mixed-up contents would show.
      Write(name, std::string(size_t{37000} * i * i + 5, static_cast<char>('a' + i)));
    }
  }
  // The link and the FIFO exist only in "many". They must be skipped with a warning, leave the
  // exit code at 0, and have no effect on the containers compared below.
  fs::create_symlink("f0", Path("many/link"));
  mkfifo(Path("many/fifo").c_str(), 0600);
  for (const char* environment : {"x87", "soft"}) {
    SCOPED_TRACE(environment);
    // The files of the first environment are still there in the second round, hence --force.
    ProcessResult one = Kelvo({"encipher", "--force", "--env", environment, "-j", "1",
                               "--password-file", "pw", "-r", "one"});
    ASSERT_EQ(one.exit_code, 0) << one.err;
    ProcessResult many = Kelvo({"encipher", "--force", "--env", environment, "-j", "6",
                                "--password-file", "pw", "--recursive", "many"});
    ASSERT_EQ(many.exit_code, 0) << many.err;
    EXPECT_NE(many.err.find("kelvo: warning: skipped 'many/link': a symbolic link\n"),
              std::string::npos)
        << many.err;
    EXPECT_NE(many.err.find("kelvo: warning: skipped 'many/fifo': not a regular file\n"),
              std::string::npos)
        << many.err;
    // Both trees hold the same names and texts, so a container from one job must equal its
    // counterpart from six jobs byte for byte.
    for (int i = 0; i < 6; ++i) {
      const std::string name = std::string(i % 2 ? "/deep/f" : "/f") + std::to_string(i) + ".klv";
      EXPECT_EQ(Read("one" + name), Read("many" + name)) << name;
    }
  }
}

// A directory named through a symbolic link is walked as the directory itself is, as a link
// named for a file reads that file; links met beneath it are still skipped.
TEST_F(KelvoCli, RecursiveWalksALinkedDirectoryArgument) {
  fs::create_directories(Path("tree/deep"));
  Write("tree/a.txt", "first");
  Write("tree/deep/b.txt", "second");
  fs::create_symlink("a.txt", Path("tree/link"));
  fs::create_symlink("tree", Path("shortcut"));
  // The order of the two cases counts: verify checks the containers that encipher has just
  // written.
  const struct {
    std::vector<std::string> args;
    std::string report;
  } cases[] = {
      {{"encipher", "--password-file", "pw", "-r", "shortcut"},
       "kelvo: warning: skipped 'shortcut/link': a symbolic link\n"
       "kelvo: shortcut/a.txt -> shortcut/a.txt.klv\n"
       "kelvo: shortcut/deep/b.txt -> shortcut/deep/b.txt.klv\n"},
      {{"verify", "--password-file", "pw", "-r", "shortcut"},
       "kelvo: warning: skipped 'shortcut/link': a symbolic link\n"
       "kelvo: shortcut/a.txt.klv: check bytes and checksum match\n"
       "kelvo: shortcut/deep/b.txt.klv: check bytes and checksum match\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    const ProcessResult result = Kelvo(c.args);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    // The whole error output is compared, so anything extra would show. In the verify case this
    // also proves that a.txt and b.txt, which are no containers, are passed over without a word.
    EXPECT_EQ(result.err, c.report);
  }
  // The report speaks of "shortcut/deep", but the file must have arrived in the real directory
  // behind the link.
  EXPECT_TRUE(fs::is_regular_file(Path("tree/deep/b.txt.klv")));
}

TEST_F(KelvoCli, FilterModeBothWays) {
  // Makes the container that the piped run has to reproduce exactly.
  ASSERT_EQ(Kelvo({"encipher", "--password-file", "pw", "plain.txt"}).exit_code, 0);
  ProcessOptions piped;
  piped.stdin_input = Read("plain.txt");
  // Standard input has no name to store, so --name supplies the one the file run took from its
  // argument; with another name the two containers would differ in the header. With "-" as input
  // and no -o, the result goes to standard output.
  ProcessResult result =
      Kelvo({"encipher", "--password-file", "pw", "--name", "plain.txt", "-"}, piped);
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, Read("plain.txt.klv"));

  piped.stdin_input = Read("plain.txt.klv");
  // The container stores "plain.txt", but as it comes from standard input the text goes to
  // standard output and not to a file of that name.
  result = Kelvo({"decipher", "--password-file", "pw", "-"}, piped);
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, Read("plain.txt"));

  // A changed container lets no plaintext out, not even to a pipe.
  piped.stdin_input = WithByte(Read("plain.txt.klv"), 25, 'X');
  // Bytes sent down a pipe cannot be taken back, so the plaintext has to be held until the
  // checksum has been compared. An empty output together with code 5 shows that it was.
  result = Kelvo({"decipher", "--password-file", "pw", "-"}, piped);
  EXPECT_EQ(result.exit_code, 5) << result.err;
  EXPECT_EQ(result.out, "");

  // A file to standard output.
  result = Kelvo({"decipher", "--password-file", "pw", "plain.txt.klv", "-o", "-"});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, Read("plain.txt"));
}

TEST_F(KelvoCli, PasswordFromTheEnvironment) {
  ProcessOptions with_variable;
  with_variable.environment = {"KELVO_PW=Kelvo"};
  ProcessResult result = Kelvo(
      {"encipher", "--password-env", "KELVO_PW", "plain.txt", "-o", "env.klv"}, with_variable);
  ASSERT_EQ(result.exit_code, 0) << result.err;
  ASSERT_EQ(Kelvo({"encipher", "--password-file", "pw", "plain.txt", "-o", "file.klv"}).exit_code,
            0);
  // The format has no salt, so the same password, name and text give the same bytes. Equal
  // containers therefore prove that the variable and the file delivered the same password.
  EXPECT_EQ(Read("env.klv"), Read("file.klv"));
}

TEST_F(KelvoCli, OutputKeepsModeAndTime) {
  // Gives the permission bits, without those for the file type, and the modification time in whole
  // seconds. It checks with EXPECT because an ASSERT may only stand in a function that returns
  // nothing.
  const auto mode_and_time = [&](const std::string& name) {
    struct stat info;
    EXPECT_EQ(stat(Path(name).c_str(), &info), 0) << name;
    return std::pair<mode_t, time_t>(info.st_mode & 07777, info.st_mtim.tv_sec);
  };
  // The first entry is the access time, which UTIME_OMIT leaves alone; the second sets the
  // modification time to a moment long past, so a file that merely got the current time cannot
  // match it.
  const timespec in_2001[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
  // A mode that a newly created file would hardly get by itself, so finding it on the output means
  // it was copied.
  chmod(Path("plain.txt").c_str(), 0640);
  utimensat(AT_FDCWD, Path("plain.txt").c_str(), in_2001, 0);
  ASSERT_EQ(Kelvo({"encipher", "--password-file", "pw", "plain.txt", "-o", "kept.klv"}).exit_code,
            0);
  EXPECT_EQ(mode_and_time("kept.klv"), mode_and_time("plain.txt"));
  ASSERT_EQ(Kelvo({"decipher", "--password-file", "pw", "kept.klv", "-o", "kept.txt"}).exit_code,
            0);
  EXPECT_EQ(mode_and_time("kept.txt"), mode_and_time("plain.txt"));

  ASSERT_EQ(
      Kelvo({"encipher", "--no-preserve", "--password-file", "pw", "plain.txt", "-o", "new.klv"})
          .exit_code,
      0);
  // The mask can be read only by setting it, so it is put to 0 for a moment and restored at once.
  // Kelvo inherits the same mask, and a new file gets 0666 without the bits in it: 0644 for a mask
  // of 022.
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(mode_and_time("new.klv").first, 0666 & ~mask);
  EXPECT_GT(mode_and_time("new.klv").second, 1000000000);
}

TEST_F(KelvoCli, InfoJsonReadsBack) {
  ASSERT_EQ(Kelvo({"encipher", "--hisec", "--env", "soft", "--password-file", "pw", "plain.txt"})
                .exit_code,
            0);
  // The file "pw" is no container. Its failure must set the exit code and still leave the JSON
  // complete, with an entry for each argument in the order given.
  const ProcessResult result = Kelvo({"info", "--json", "plain.txt.klv", "pw"});
  EXPECT_EQ(result.exit_code, 3) << result.err;
  // Parsing the whole of standard output also shows that no other text is mixed into it.
  const nlohmann::json list = nlohmann::json::parse(result.out);
  ASSERT_EQ(list.size(), 2u) << result.out;
  EXPECT_EQ(list[0]["file"], "plain.txt.klv");
  EXPECT_EQ(list[0]["environment_code"], 0x44);
  EXPECT_EQ(list[0]["environment"], "soft");
  EXPECT_EQ(list[0]["hisec"], true);
  // The spaces that fill the name field are not part of the name reported.
  EXPECT_EQ(list[0]["stored_name"], "plain.txt");
  // A HiSec container of this text is 31 bytes long, and 31 - 17 = 14.
  EXPECT_EQ(list[0]["payload_bytes"], 14);
  EXPECT_EQ(list[1]["file"], "pw");
  EXPECT_EQ(list[1]["exit_code"], 3);
  EXPECT_NE(list[1]["error"].get<std::string>().find("not a container"), std::string::npos);
}

// Options that load the interposer library into kelvo, which makes truncation fail there. With
// refuse_unlink set, deleting a file fails as well.
ProcessOptions WithInterposer(bool refuse_unlink = false) {
  ProcessOptions options;
  options.environment = {"LD_PRELOAD="s + KELVO_DISPOSAL_INTERPOSER,
                         // A sanitized kelvo would otherwise insist on its runtime coming first.
                         "ASAN_OPTIONS=verify_asan_link_order=0"};
  if (refuse_unlink) options.environment.push_back("KELVO_TEST_REFUSE_UNLINK=1");
  return options;
}

// Each mode, seen through a descriptor kept open on the input. Where truncation is refused (a
// library preloaded into kelvo), it shows what the passes left; else the emptied file.
TEST_F(KelvoCli, EachModeDisposesOfTheInput) {
  std::string text(100000, '\0');
  // The pattern repeats after 251 bytes, a prime, so it does not line up with blocks whose size is
  // a power of two, and a block that was shifted or left out would change the text. For i = 36 the
  // value is 252 % 251 = 1.
  for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(i * 7 % 251);
  Write("text", text);
  ASSERT_EQ(Kelvo({"encipher", "--password-file", "pw", "text", "-o", "text.klv"}).exit_code, 0);
  const std::string container = Read("text.klv");
  // Both files go away again so that the listing taken below holds nothing but what the fixture
  // made. Their contents stay in memory for the cases to write anew.
  fs::remove(Path("text"));
  fs::remove(Path("text.klv"));
  // The text (100000 bytes) and its container (100037) both round up to 114688.
  constexpr size_t kWiped = 114688;
  // The last member is what the kept descriptor must read after the run. The wiped size is seven
  // times 16384, as six blocks hold only 98304 bytes. With --delete and truncation refused the
  // full text is expected, since that mode overwrites nothing.
  const struct {
    const char* command;
    const char* option;
    bool truncation_refused;
    std::string left;
  } cases[] = {
      {"encipher", "--delete", false, ""},
      {"encipher", "--delete", true, text},
      {"encipher", "--zero", true, std::string(kWiped, '\x00')},
      {"encipher", "--wipe", true, std::string(kWiped, '\xF6')},
      {"encipher", "--wipe", false, ""},
      {"decipher", "--zero", true, std::string(kWiped, '\x00')},
      {"decipher", "--wipe", true, std::string(kWiped, '\xF6')},
  };
  const std::vector<std::string> own = Entries();
  for (const auto& c : cases) {
    // The s suffix makes this a comparison of strings; between two char pointers it would compare
    // addresses.
    const bool enciphering = c.command == "encipher"s;
    SCOPED_TRACE(c.command + " "s + c.option +
                 (c.truncation_refused ? ", truncation refused" : ""));
    const std::string input = enciphering ? "in.txt" : "in.klv";
    const std::string output = enciphering ? "out.klv" : "out.txt";
    Write(input, enciphering ? text : container);
    // Opened before the run: the descriptor keeps the data reachable after its last name is gone.
    // O_CLOEXEC keeps kelvo from inheriting it.
    const int held = open(Path(input).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    const ProcessResult result =
        Kelvo({c.command, c.option, "-v", "--password-file", "pw", input, "-o", output},
              c.truncation_refused ? WithInterposer() : ProcessOptions{});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    std::vector<std::string> expected = own;
    expected.push_back(output);
    // The output was added at the end, but the listing is compared in sorted order.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Entries(), expected) << "the input is gone, and no one-character name is left";
    const std::string left = ReadAll(held);
    // Contents of 100000 bytes and more would flood the log, so a failure prints a summary of
    // each.
    EXPECT_TRUE(left == c.left) << Summary(left) << " instead of " << Summary(c.left);
    // Once the input is gone the container is the sole copy, so it must give the text back. When
    // deciphering, the output is the text itself and can be compared directly.
    if (enciphering) {
      ASSERT_EQ(Kelvo({"decipher", "--password-file", "pw", output, "-o", "back"}).exit_code, 0);
      EXPECT_TRUE(Read("back") == text);
      fs::remove(Path("back"));
    } else {
      EXPECT_TRUE(Read(output) == text);
    }
    // The next case may use the same output name without --force, so it must be free again.
    fs::remove(Path(output));
  }
}

// A file with other hard links: overwriting it would destroy what they show, so it is kept
// and the line says why; plain deletion removes this name only, the data stays.
TEST_F(KelvoCli, AHardLinkedInputIsNeverOverwritten) {
  const std::string text = "the text the other name shows too";
  for (const char* option : {"--zero", "--wipe", "--delete"}) {
    SCOPED_TRACE(option);
    Write("in.txt", text);
    fs::create_hard_link(Path("in.txt"), Path("link"));
    const ProcessResult result =
        Kelvo({"encipher", option, "--password-file", "pw", "in.txt", "-o", "out.klv"});
    // This holds for all three options: whatever happens to in.txt, the other name must go on
    // showing the text.
    EXPECT_EQ(Read("link"), text);
    if (option == "--delete"s) {
      EXPECT_EQ(result.exit_code, 0) << result.err;
      EXPECT_NE(result.err.find("'in.txt' has other hard links: only this name is deleted"),
                std::string::npos)
          << result.err;
      EXPECT_FALSE(Exists("in.txt"));
    } else {
      // The container was written, but the disposal that was asked for did not take place, and
      // code 2 lets a script notice that. For --delete the code is 0, as removing the one name is
      // all that was asked.
      EXPECT_EQ(result.exit_code, 2) << result.err;
      EXPECT_EQ(result.err, "kelvo: warning: cannot "s +
                                (option == "--zero"s ? "zero-fill" : "wipe") +
                                " 'in.txt': it has other hard links, which would show the "
                                "overwritten data; it is kept; 'out.klv' is written\n");
      EXPECT_EQ(Read("in.txt"), text);
    }
    EXPECT_EQ(Kelvo({"decipher", "--password-file", "pw", "out.klv", "-o", "back"}).exit_code, 0);
    EXPECT_EQ(Read("back"), text);
    // After --delete the name in.txt is already gone; fs::remove merely returns false for a
    // missing file, so one loop serves all three options.
    for (const char* name : {"in.txt", "link", "out.klv", "back"}) fs::remove(Path(name));
  }
}

// An input that cannot be removed: the output stays, and the file's line says so with code 2.
TEST_F(KelvoCli, AFailedDisposalIsAWarning) {
  const ProcessResult result =
      Kelvo({"encipher", "--delete", "--password-file", "pw", "plain.txt"}, WithInterposer(true));
  EXPECT_EQ(result.exit_code, 2) << result.err;
  // By the time the deletion fails, the input has been renamed to a single character, so the
  // message has to give that name for the user to find the file. It is written in shell quoting
  // because a no-break space could not be told from an ordinary one on the screen.
  EXPECT_EQ(result.err,
            "kelvo: warning: cannot delete 'plain.txt': operation not permitted; it is left "
            "unchanged as $'\\u00a0'; 'plain.txt.klv' is written\n");
  // Truncation is refused as well, so the whole text is still there.
  EXPECT_EQ(Read("\u00A0"), "Hello, Kelvo!\n");  // byte 255 of code page 437
  // The failed disposal must not have harmed the output, which still gives the full text.
  const ProcessResult back =
      Kelvo({"decipher", "--password-file", "pw", "plain.txt.klv", "-o", "back.txt"});
  ASSERT_EQ(back.exit_code, 0) << back.err;
  EXPECT_EQ(Read("back.txt"), "Hello, Kelvo!\n");
}

// Several inputs at once: each is wiped after its own run, in parallel, and reported in order;
// a second name of one file is refused, since its wipe would overwrite what the other run reads,
// and the first is kept, as its wipe would empty the second.
TEST_F(KelvoCli, SeveralInputsWipedWithJobs) {
  // The sizes cover an empty file, a single byte, exactly one block of 16384, a size between
  // blocks, and one large enough to keep a job busy while others finish.
  const std::vector<std::pair<std::string, size_t>> files = {
      {"f0", 0}, {"f1", 1}, {"f2", 16384}, {"f3", 70000}, {"f4", size_t{3} << 20}};
  fs::create_directory(Path("copies"));
  for (const auto& [name, size] : files) {
    Write(name, std::string(size, name.back()));
    // The copies are taken before the run, since the inputs themselves will be gone when the
    // results are compared.
    fs::copy_file(Path(name), Path("copies/" + name));
  }
  fs::create_hard_link(Path("f3"), Path("f3-again"));
  // The largest file stands first and a missing one in the middle, so the report is in order only
  // if finished results wait for their turn, and a failure must not keep the later files from
  // being done.
  const ProcessResult result = Kelvo({"encipher", "--wipe", "--jobs", "3", "--password-file", "pw",
                                      "f4", "f0", "missing", "f1", "f3", "f3-again", "f2"});
  // The missing file is the first failure in argument order and gives the 2; the refused second
  // name of f3 comes later and does not change it.
  EXPECT_EQ(result.exit_code, 2) << result.err;
  EXPECT_EQ(result.err,
            "kelvo: f4 -> f4.klv; f4 wiped and deleted\n"
            "kelvo: f0 -> f0.klv; f0 wiped and deleted\n"
            "kelvo: cannot open 'missing': no such file or directory\n"
            "kelvo: f1 -> f1.klv; f1 wiped and deleted\n"
            "kelvo: warning: cannot wipe 'f3': it has other hard links, which would show the "
            "overwritten data; it is kept; 'f3.klv' is written\n"
            "kelvo: 'f3-again' is the same file as 'f3'\n"
            "kelvo: hint: name each file once with --wipe\n"
            "kelvo: f2 -> f2.klv; f2 wiped and deleted\n");
  for (const auto& [name, size] : files) {
    // Of the five inputs only f3 may remain, because its other name would show the overwritten
    // data.
    EXPECT_EQ(Exists(name), name == "f3") << name;
    // The output name is given because f3 still exists and its stored name would be refused.
    ASSERT_EQ(Kelvo({"decipher", "--password-file", "pw", name + ".klv", "-o",
                     "copies/" + name + ".back"})
                  .exit_code,
              0);
    EXPECT_TRUE(Read("copies/" + name + ".back") == Read("copies/" + name)) << name;
  }
  // The second name was refused as an input, and the file behind it must not have been touched
  // through the first one either.
  EXPECT_TRUE(Read("f3-again") == Read("copies/f3"));
}

}  // namespace
}  // namespace kelvo
