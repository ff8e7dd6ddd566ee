// Names that come back: a container keeps 12 bytes of code page 437, its own name keeps the
// whole name, and kelvo deciphers to that whenever the stored name is what enciphering it
// would store; pipes store a name without being asked for one.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/cli/kelvo_cli_fixture.h"

namespace kelvo::testing {
namespace {

namespace fs = std::filesystem;

TEST_F(KelvoCli, NamesComeBackWholeWhereTheContainerKeepsItsName) {
  struct Case {
    std::string name;
    std::string note;  // what enciphering says of the stored name, "" for nothing
  };
  const Case cases[] = {
      {"quarterly-report-2026.txt",
       "kelvo: note: the container stores the name 'quarterly-report-2026.txt' as 'quarterly-re' "
       "(12 "
       "bytes at most, in code page 437); kelvo decipher gives it back whole while the container "
       "keeps its name\n"},
      {"snowman\u2603.txt",
       "kelvo: note: the container stores the name 'snowman\u2603.txt' as 'snowman_.txt' (12 bytes "
       "at "
       "most, in code page 437); kelvo decipher gives it back whole while the container keeps "
       "its name\n"},
      {"Müller.txt", ""},
  };
  fs::create_directory(Path("moved"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write(c.name, "text of " + c.name);
    const ProcessResult enciphered = Kelvo({"encipher", "--password-file", "pw", "--", c.name});
    ASSERT_EQ(enciphered.exit_code, 0) << enciphered.err;
    EXPECT_EQ(enciphered.err, c.note);
    fs::rename(Path(c.name + ".klv"), Path("moved/" + c.name + ".klv"));
    const ProcessResult deciphered =
        Kelvo({"decipher", "--password-file", "pw", "--", "moved/" + c.name + ".klv"});
    ASSERT_EQ(deciphered.exit_code, 0) << deciphered.err;
    EXPECT_EQ(deciphered.err, "");
    EXPECT_EQ(Read("moved/" + c.name), "text of " + c.name);
  }
}

// Where the container's name says another name than the one stored, the stored one is taken,
// and said; a DOS container named for its text's stem says no other, and a container without
// ".klv" names nothing, so nothing is said of them.
TEST_F(KelvoCli, TheStoredNameIsTakenWhereTheContainersNameSaysOtherwise) {
  struct Case {
    std::string container;
    std::string stored;
    std::string note;
  };
  const Case cases[] = {
      {"KELVO_OC.KLV", "KELVOED!.TXT",
       "kelvo: note: 'KELVO_OC.KLV' holds the name 'KELVOED!.TXT', which is the name deciphered\n"},
      {"renamed.txt.klv", "plain.txt",
       "kelvo: note: 'renamed.txt.klv' holds the name 'plain.txt', which is the name deciphered\n"},
      {"BRIEF.KLV", "BRIEF.TXT", ""},
      {"backup.bin", "plain.txt", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.container);
    ASSERT_EQ(Kelvo({"encipher", "--password-file", "pw", "--name", c.stored, "-o", c.container,
                     "plain.txt"})
                  .exit_code,
              0);
    fs::rename(Path("plain.txt"), Path("original"));
    const ProcessResult deciphered = Kelvo({"decipher", "--password-file", "pw", c.container});
    ASSERT_EQ(deciphered.exit_code, 0) << deciphered.err;
    EXPECT_EQ(deciphered.err, c.note);
    EXPECT_EQ(Read(c.stored), "Hello, Kelvo!\n");
    fs::remove(Path(c.stored));
    fs::rename(Path("original"), Path("plain.txt"));
  }
}

// A pipe needs no --name: the output's name without ".klv" is stored, or a fixed one that the
// container's own name replaces when it is deciphered, as gunzip does.
TEST_F(KelvoCli, APipeIsEncipheredWithoutAName) {
  ProcessOptions piped;
  piped.stdin_input = "piped text\n";
  ProcessResult result = Kelvo({"encipher", "--password-file", "pw", "-o", "notes.tar.klv"}, piped);
  ASSERT_EQ(result.exit_code, 0) << result.err;
  result = Kelvo({"encipher", "--password-file", "pw"}, piped);
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.err, "");
  Write("p.klv", result.out);
  EXPECT_EQ(Read("p.klv").substr(5, 12), "STDIN       ");

  for (const char* container : {"notes.tar.klv", "p.klv"}) {
    result = Kelvo({"decipher", "--password-file", "pw", container});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err, "");
  }
  EXPECT_EQ(Read("notes.tar"), "piped text\n");
  EXPECT_EQ(Read("p"), "piped text\n");
}

}  // namespace
}  // namespace kelvo::testing
