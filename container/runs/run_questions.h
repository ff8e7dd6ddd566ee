#pragma once
// What a program answers while one of its files is run: its guards, its questions and the
// output it creates. Each program asks in its own words and, before the run, in its own order;
// a false answer has been explained to the user by the program itself.

#include <memory>

#include "container/plain_header.h"
#include "container/runs/output_target.h"
#include "platform/os/outcome.h"

namespace kelvo {

class RunQuestions {
 public:
  virtual ~RunQuestions() = default;
  // Deciphering: the header is read and a key chosen; the program names its output from it
  // and runs the guards that depend on it. False ends the run.
  virtual bool ContainerOpened(const PlainHeader& header) {
    static_cast<void>(header);
    return true;
  }
  // The output may be written (an existing file replaced, say)? Asked before a deciphering
  // run knows whether the password is right.
  virtual bool TargetCleared() { return true; }
  // The output, never seen under its name before its commit; a deciphering run with a wrong
  // password creates none.
  virtual Outcome<std::unique_ptr<OutputTarget>> CreateTarget() = 0;
  // A changed container was read to its end: true commits its output all the same.
  virtual bool KeepChangedOutput() { return false; }
};

}  // namespace kelvo
