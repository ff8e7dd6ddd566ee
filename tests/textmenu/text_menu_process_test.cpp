// The programs as a script or cron job meets them: no terminal, so nothing waits for keys.

#include <gtest/gtest.h>
#include <stdlib.h>

#include "tests/cli/process_runner.h"

namespace kelvo {
namespace {

using testing::ProcessResult;
using testing::RunProgram;

// Each in its own language.
constexpr char kNoTerminalGerman[] = " braucht ein Terminal; f\u00fcr Skripte gibt es kelvo\n";
constexpr char kNoTerminalEnglish[] = " needs a terminal; for scripted use try kelvo\n";

TEST(TextMenuPrograms, WithoutATerminalSayItAndEnd) {
  for (const auto& [program, message] :
       {std::pair{"kelvode", kNoTerminalGerman}, std::pair{"kelvoen", kNoTerminalEnglish},
        std::pair{"kelvode87", kNoTerminalGerman}, std::pair{"kelvoen87", kNoTerminalEnglish}}) {
    SCOPED_TRACE(program);
    const ProcessResult result = RunProgram(program, {"ignored", "arguments"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, std::string(program) + message);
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
  struct Case {
    const char* variable;
    const char* value;
    const char* german;
    const char* english;
  };
  const Case cases[] = {
      {"KELVO_X87", "modell", "KELVO_X87 muss 'native' oder 'model' sein\n",
       "KELVO_X87 must be 'native' or 'model'\n"},
      {"KELVO_X87_BITS", "exact", "KELVO_X87_BITS muss 'rounded' oder 'unit' sein\n",
       "KELVO_X87_BITS must be 'rounded' or 'unit'\n"},
  };
  for (const Case& c : cases) {
    setenv(c.variable, c.value, 1);
    for (const auto& [program, message] :
         {std::pair{"kelvode87", c.german}, std::pair{"kelvoen87", c.english},
          std::pair{"kelvopro", c.german}}) {
      SCOPED_TRACE(std::string(program) + " " + c.variable);
      const ProcessResult result = RunProgram(program, {});
      EXPECT_EQ(result.exit_code, 255);
      EXPECT_EQ(result.err, message);
    }
    // The software builds compute no x87 at all.
    EXPECT_EQ(RunProgram("kelvode", {}).exit_code, 1);
    unsetenv(c.variable);
  }
}

}  // namespace
}  // namespace kelvo
