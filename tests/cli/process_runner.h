#pragma once
// Runs a built program as a script would: arguments, standard input, extra variables, an
// optional extra descriptor, no controlling terminal; collects exit code, stdout and stderr.

#include <string>
#include <vector>

namespace kelvo::testing {

struct ProcessResult {
  int exit_code = -1;
  std::string out;
  std::string err;
};

struct ProcessOptions {
  std::string working_directory;
  std::string fd3_input;                 // when not empty, readable on descriptor 3
  std::string stdin_input;               // standard input (else /dev/null)
  std::vector<std::string> environment;  // "NAME=value" added to the test's own
  bool stdout_unread = false;  // standard output a pipe whose reader is gone (SIGPIPE, EPIPE)
};

// The path of a built program: $KELVO_BIN (set by the test build), else build/bin.
std::string ProgramPath(const std::string& program);

// `program` is a built program's name, or an absolute path.
ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const ProcessOptions& options = {});

}  // namespace kelvo::testing
