// kelvo with the x87 model (KELVO_X87=model, --x87 model) against the native unit, for a
// password whose partial tangents and logarithms this processor rounds correctly: the same
// container byte for byte, and each one opened by either arithmetic.

#include <string>

#include "tests/cipher/x87_last_bits_support.h"
#include "tests/cli/kelvo_cli_fixture.h"

namespace kelvo {
namespace {

#if defined(__x86_64__) || defined(__i386__)

using testing::KelvoCli;
using testing::ProcessOptions;
using testing::ProcessResult;

// The setting goes only into the child's environment; the test's own stays as it is, so the two
// modes can alternate within one test.
ProcessOptions WithX87(const char* implementation) {
  ProcessOptions options;
  options.environment.push_back(std::string("KELVO_X87=") + implementation);
  return options;
}

const ProcessOptions kModel = WithX87("model");
const ProcessOptions kNative = WithX87("native");

TEST_F(KelvoCli, TheModelWritesAndOpensTheUnitsContainers) {
  const std::string password = testing::PasswordWithNativeLastBits(true, 64);
  ASSERT_FALSE(password.empty());
  Write("model-pw", password + "\n");
  std::string plain(300'000, '\0');
  // A byte's value is taken modulo 256. The term i / 1000 shifts the pattern every thousand bytes:
  // byte 1000 is 7001 mod 256 = 89, where i * 7 alone would give 88. Stretches that change places
  // therefore show more readily.
  for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<char>(i * 7 + i / 1000);
  Write("big.dat", plain);

  const struct {
    const char* output;
    std::vector<std::string> option;
    ProcessOptions process;
  } kWriters[] = {
      {"native.klv", {}, kNative},
      {"model.klv", {}, kModel},
      {"chosen.klv", {"--x87", "model"}, kNative},  // the option wins over the variable
  };
  for (const auto& writer : kWriters) {
    // The writer's own option comes first, so that --x87 model stands before the command name.
    std::vector<std::string> args = writer.option;
    for (const char* arg :
         {"encipher", "--env", "x87", "--password-file", "model-pw", "big.dat", "-o"})
      args.push_back(arg);
    args.push_back(writer.output);
    const ProcessResult result = Kelvo(args, writer.process);
    ASSERT_EQ(result.exit_code, 0) << writer.output << ": " << result.err;
  }
  // Compared inside EXPECT_TRUE, so that a mismatch does not print two containers of 300,000
  // bytes.
  EXPECT_TRUE(Read("model.klv") == Read("native.klv"));
  EXPECT_TRUE(Read("chosen.klv") == Read("native.klv"));

  for (const char* container : {"native.klv", "model.klv"}) {
    for (const ProcessOptions& reader : {kNative, kModel}) {
      // WithX87 puts in just one variable, so entry 0 is the setting the trace should name.
      SCOPED_TRACE(std::string(container) + " read with " + reader.environment[0]);
      ProcessResult result = Kelvo({"verify", "--password-file", "model-pw", container}, reader);
      EXPECT_EQ(result.exit_code, 0) << result.err;
      result =
          Kelvo({"decipher", "--password-file", "model-pw", container, "-o", "back.dat"}, reader);
      ASSERT_EQ(result.exit_code, 0) << result.err;
      EXPECT_TRUE(Read("back.dat") == plain);
      // Each round has to write the file anew; one left from the round before could pass the
      // comparison in its place.
      std::filesystem::remove(Path("back.dat"));
    }
  }
}

#endif

}  // namespace
}  // namespace kelvo
