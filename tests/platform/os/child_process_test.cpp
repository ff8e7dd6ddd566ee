// Child programs get their arguments untouched, from the path given, and their status back.

#include "platform/os/child_process.h"
#include "tests/support/scratch_directory.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace kelvo {
namespace {

namespace fs = std::filesystem;

class ChildProcessTest : public ::testing::Test {
 protected:
  // First, so that it is the working directory before any other member is made.
  testing::ScratchWorkingDirectory working_directory_{"kelvo-child"};

  void SetUp() override {
    // Writes each argument on a line of its own, then exits with the status asked for.
    Script("VIEWER", "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > args\nexit ${STATUS:-0}\n");
  }
  static void Script(const std::string& name, const std::string& body) {
    std::ofstream(name) << "#!/bin/sh\n" << body;
    chmod(name.c_str(), 0755);
  }
  static std::string Read(const std::string& name) {
    std::ifstream in(name);
    return {std::istreambuf_iterator<char>(in), {}};
  }

};

TEST_F(ChildProcessTest, ArgumentsArriveAsTheyAre) {
  for (const char* argument : {"plain.txt", "two words", "a;touch pwned", "$(touch pwned)",
                               "'quoted' \"twice\"", "*", "-n"}) {
    SCOPED_TRACE(argument);
    const Outcome<int> status = RunChildProgram({"./VIEWER", argument});
    ASSERT_TRUE(status.ok()) << status.failure().message;
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(Read("args"), std::string(argument) + "\n");
    EXPECT_FALSE(fs::exists("pwned"));
  }
}

TEST_F(ChildProcessTest, StatusOfTheChild) {
  Script("FAILS", "exit 3\n");
  Script("KILLED", "kill -TERM $$\n");
  EXPECT_EQ(*RunChildProgram({"./FAILS"}), 3);
  EXPECT_EQ(*RunChildProgram({"./KILLED"}), 128 + SIGTERM);
}

TEST_F(ChildProcessTest, AProgramThatCannotStartIsAFailure) {
  std::ofstream("NOT_EXECUTABLE") << "#!/bin/sh\n";
  for (const char* program : {"./MISSING", "./NOT_EXECUTABLE", "sh"}) {  // never looked up on PATH
    SCOPED_TRACE(program);
    const Outcome<int> status = RunChildProgram({program, "x"});
    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.failure().message.find("cannot start"), std::string::npos);
  }
}

}  // namespace
}  // namespace kelvo
