// The programs as a script or cron job meets them: no terminal, so nothing waits for keys.

#include <gtest/gtest.h>
#include <stdlib.h>

#include "tests/cli/process_runner.h"

namespace kelvo {
namespace {

using testing::ProcessResult;
using testing::RunProgram;

TEST(TextMenuPrograms, WithoutATerminalSayItAndEnd) {
  for (const char* program : {"kelvode", "kelvoen", "kelvode87", "kelvoen87"}) {
    SCOPED_TRACE(program);
    const ProcessResult result = RunProgram(program, {"ignored", "arguments"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, std::string(program) + " needs a terminal; for scripted use try kelvo\n");
  }
}

TEST(TextMenuPrograms, CoprocessorBuildsNeedTheCoprocessor) {
  setenv("87", "N", 1);  // the environment variable says there is none
  for (const char* program : {"kelvode87", "kelvoen87"}) {
    SCOPED_TRACE(program);
    const ProcessResult result = RunProgram(program, {});
    EXPECT_EQ(result.exit_code, 255);
    EXPECT_EQ(result.out, "Numeric co-processor required\n");
    EXPECT_EQ(result.err, "");
  }
  // The software builds do not look.
  EXPECT_EQ(RunProgram("kelvode", {}).exit_code, 1);
  unsetenv("87");
}

TEST(CoprocessorPrograms, RefuseAnUnknownX87Choice) {
  setenv("KELVO_X87", "modell", 1);
  for (const char* program : {"kelvode87", "kelvoen87", "kelvopro"}) {
    SCOPED_TRACE(program);
    const ProcessResult result = RunProgram(program, {});
    EXPECT_EQ(result.exit_code, 255);
    EXPECT_EQ(result.err, "KELVO_X87 must be 'native' or 'model'\n");
  }
  // The software builds compute no x87 at all.
  EXPECT_EQ(RunProgram("kelvode", {}).exit_code, 1);
  unsetenv("KELVO_X87");
}

}  // namespace
}  // namespace kelvo
