// kelvo at the edges a careless user or a hostile neighbour reaches: more inputs than open
// files allowed, a password that never comes, names that alias one file, files that change
// between the run and the disposal.

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/cli/kelvo_cli_fixture.h"

namespace kelvo {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using testing::KelvoCli;
using testing::ProcessResult;
using testing::ProgramPath;
using testing::RunProgram;

// kelvo in `directory` under a shell's `ulimit -n LIMIT`.
ProcessResult KelvoWithFileLimit(const std::string& directory, int limit,
                                 const std::vector<std::string>& args) {
  std::vector<std::string> shell = {"-c", "ulimit -n " + std::to_string(limit) +
                                              " && exec \"$0\" \"$@\"",
                                    ProgramPath("kelvo")};
  shell.insert(shell.end(), args.begin(), args.end());
  testing::ProcessOptions options;
  options.working_directory = directory;
  return RunProgram("/bin/bash", shell, options);
}

TEST_F(KelvoCli, AThousandInputsUnderALimitOf256OpenFiles) {
  constexpr int kInputs = 1000;
  std::vector<std::string> texts, containers;
  for (int i = 0; i < kInputs; ++i) {
    texts.push_back("f" + std::to_string(i));
    Write(texts.back(), "text " + std::to_string(i * 7919));
    containers.push_back(texts.back() + ".klv");
  }
  std::vector<std::string> encipher = {"encipher", "--password-file", "pw", "--delete"};
  encipher.insert(encipher.end(), texts.begin(), texts.end());
  const ProcessResult enciphered = KelvoWithFileLimit(directory(), 256, encipher);
  ASSERT_EQ(enciphered.exit_code, 0) << enciphered.err.substr(0, 2000);
  EXPECT_FALSE(Exists("f999"));

  std::vector<std::string> decipher = {"decipher", "--password-file", "pw", "--delete"};
  decipher.insert(decipher.end(), containers.begin(), containers.end());
  const ProcessResult deciphered = KelvoWithFileLimit(directory(), 256, decipher);
  ASSERT_EQ(deciphered.exit_code, 0) << deciphered.err.substr(0, 2000);
  for (int i = 0; i < kInputs; ++i) {
    ASSERT_EQ(Read(texts[i]), "text " + std::to_string(i * 7919)) << texts[i];
    ASSERT_FALSE(Exists(containers[i])) << containers[i];
  }
}

}  // namespace
}  // namespace kelvo
