#pragma once
// kelvo run as a script runs it, in a scratch directory of its own that holds the password
// files "pw" (Kelvo), "other-pw" and "empty-pw" and the text "plain.txt".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/process_runner.h"
#include "tests/support/scratch_directory.h"

namespace kelvo::testing {

class KelvoCli : public ::testing::Test, protected ScratchDirectory {
 protected:
  KelvoCli() : ScratchDirectory("kelvo-cli") {}
  void SetUp() override {
    Write("pw", "Kelvo\n");
    Write("other-pw", "wrong\n");
    Write("empty-pw", "\n");
    Write("plain.txt", "Hello, Kelvo!\n");
  }

  // Everything but the password options; names are relative to the test directory.
  ProcessResult Kelvo(const std::vector<std::string>& args, const ProcessOptions& options = {}) {
    ProcessOptions in_directory = options;
    in_directory.working_directory = directory();
    return RunProgram("kelvo", args, in_directory);
  }
};

}  // namespace kelvo::testing
