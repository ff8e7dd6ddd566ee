#pragma once
// kelvo's answers to a run's questions: settled while the call was planned, so the run only
// creates the output it was planned with.

#include <optional>
#include <string>

#include "container/runs/run_questions.h"

namespace kelvo {

class PlannedTarget final : public RunQuestions {
 public:
  PlannedTarget(OutputKind kind, const std::string& path, bool force,
                const std::optional<FileAttributes>& keep)
      : kind_(kind), path_(path), force_(force), keep_(keep) {}

  Outcome<std::unique_ptr<OutputTarget>> CreateTarget() override {
    return OpenOutputTarget(kind_, path_, force_, keep_);
  }

 private:
  const OutputKind kind_;
  const std::string& path_;
  const bool force_;
  const std::optional<FileAttributes>& keep_;
};

}  // namespace kelvo
