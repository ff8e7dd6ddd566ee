// kelvo rekey and encipher --keyref: a container under a new password, and a password that
// must open a container before it enciphers anything. What they refuse is in FailuresTable.

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/os/code_page.h"
#include "tests/cli/kelvo_cli_fixture.h"
#include "tests/container/other_processor_container.h"

namespace kelvo {
namespace {

namespace fs = std::filesystem;
using testing::KelvoCli;
using testing::ProcessOptions;
using testing::ProcessResult;

constexpr char kNewPassword[] = "Anders 2";

// Both passwords on descriptor 3, a line each, as a script may give them.
ProcessOptions PasswordsOnDescriptor(const std::string& old_password) {
  ProcessOptions options;
  options.fd3_input = old_password + "\n" + kNewPassword + "\n";
  return options;
}

// A container put under a new password is the one the new password would have given its text,
// byte for byte, whatever wrote the old one; it keeps its mode and modification time, and the
// old password no longer opens it.
TEST_F(KelvoCli, RekeyGivesTheContainerTheNewPasswordWouldHave) {
  Write("new-pw", kNewPassword + std::string("\n"));
  const std::vector<uint8_t> bytes = testing::AllByteValues(70000);
  Write("small.bin", bytes);
  Write("big.bin", std::string(size_t{33} << 20, 'b'));  // read ahead and written behind
  ASSERT_EQ(Kelvo({"encipher", "--password-file", "pw", "--name", "Müller.txt", "-o", "x87.klv",
                   "small.bin"})
                .exit_code,
            0);
  ASSERT_EQ(
      Kelvo({"encipher", "--env", "soft", "--password-file", "pw", "-o", "soft.klv", "big.bin"})
          .exit_code,
      0);
  std::string x87_80287 = Read("x87.klv");
  x87_80287[0] = 0x46;
  Write("80287.klv", x87_80287);
  const testing::HardLastBitsCase& intel = testing::HardLastBitsCases()[1];
  Write("intel.klv", testing::HardCaseContainer(intel, bytes, "KELVOED!.TXT"));

  struct Case {
    std::string container;
    std::string old_password;
    std::string environment;
    std::string stored_name;
    std::string plain;
    bool other_family;  // its key is one the search for other last bits finds
  };
  const std::vector<Case> cases = {
      {"x87.klv", "Kelvo", "x87", "Müller.txt", "small.bin", false},
      {"soft.klv", "Kelvo", "soft", "big.bin", "big.bin", false},
      {"80287.klv", "Kelvo", "x87", "Müller.txt", "small.bin", false},
      {"intel.klv", Cp437ToUtf8(intel.password), "x87", "KELVOED!.TXT", "small.bin", true},
  };
  const timespec in_2001[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.container);
    chmod(Path(c.container).c_str(), 0640);
    utimensat(AT_FDCWD, Path(c.container).c_str(), in_2001, 0);
    const std::vector<std::string> before = Entries();

    const ProcessResult result =
        Kelvo({"rekey", "--password-fd", "3", "--new-password-fd", "3", c.container},
              PasswordsOnDescriptor(c.old_password));
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err.find("'" + c.container +
                              "' was written on another processor family; "
                              "its new container has the correctly rounded last bits") !=
                  std::string::npos,
              c.other_family)
        << result.err;
    EXPECT_EQ(Entries(), before) << "something but the container was left";
    struct stat info;
    ASSERT_EQ(stat(Path(c.container).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(info.st_mtim.tv_sec, 1000000000);

    ASSERT_EQ(Kelvo({"encipher", "--env", c.environment, "--password-file", "new-pw", "--name",
                     c.stored_name, "-o", "fresh.klv", c.plain})
                  .exit_code,
              0);
    EXPECT_TRUE(Read(c.container) == Read("fresh.klv")) << "not the new password's container";
    fs::remove(Path("fresh.klv"));
    ProcessOptions old_password;
    old_password.fd3_input = c.old_password + "\n";
    EXPECT_EQ(Kelvo({"verify", "--password-fd", "3", c.container}, old_password).exit_code, 4);
    ASSERT_EQ(Kelvo({"decipher", "--password-file", "new-pw", "-o", "back", c.container}).exit_code,
              0);
    EXPECT_TRUE(Read("back") == Read(c.plain));
    fs::remove(Path("back"));
  }
}

// Several containers at once, on several jobs: each under the new password, reported in the
// order given; a container named twice is refused the second time, and rekeyed once.
TEST_F(KelvoCli, RekeyTakesSeveralContainersAndEachOnce) {
  Write("new-pw", kNewPassword + std::string("\n"));
  fs::create_directory(Path("tree"));
  for (const char* name : {"a.klv", "tree/b.klv", "tree/c.klv"}) {
    ASSERT_EQ(Kelvo({"encipher", "--password-file", "pw", "-o", name, "plain.txt"}).exit_code, 0);
  }
  const ProcessResult result =
      Kelvo({"rekey", "-j", "3", "--password-file", "pw", "--new-password-file", "new-pw", "a.klv",
             "-r", "tree", "./a.klv"});
  EXPECT_EQ(result.exit_code, 1) << result.err;
  EXPECT_EQ(result.err,
            "kelvo: a.klv: under the new password\n"
            "kelvo: tree/b.klv: under the new password\n"
            "kelvo: tree/c.klv: under the new password\n"
            "kelvo: './a.klv' is the same file as 'a.klv'\n"
            "kelvo: hint: name each container once\n");
  for (const char* name : {"a.klv", "tree/b.klv", "tree/c.klv"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Kelvo({"verify", "--password-file", "new-pw", name}).exit_code, 0);
  }
}

// The reference opens with the password: the files are enciphered as without it.
TEST_F(KelvoCli, KeyrefLetsThroughThePasswordThatOpensIt) {
  ASSERT_EQ(
      Kelvo({"encipher", "--env", "soft", "--password-file", "pw", "-o", "ref.klv", "plain.txt"})
          .exit_code,
      0);
  const ProcessResult result = Kelvo(
      {"encipher", "--keyref", "ref.klv", "--password-file", "pw", "-o", "with.klv", "plain.txt"});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.err, "");
  ASSERT_EQ(
      Kelvo({"encipher", "--password-file", "pw", "-o", "without.klv", "plain.txt"}).exit_code, 0);
  EXPECT_EQ(Read("with.klv"), Read("without.klv"));
}

}  // namespace
}  // namespace kelvo
