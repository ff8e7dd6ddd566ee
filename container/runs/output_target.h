#pragma once
// Where a run's bytes go: a file that appears only once the run has succeeded, standard output
// ("-"), or nowhere (verify). Deciphered text for standard output is held back in an unlinked
// temporary file until its checksum has passed, so a changed container never lets plaintext
// through; a container goes out as it is written.

#include <memory>
#include <optional>
#include <string>

#include "platform/os/byte_stream.h"
#include "platform/os/outcome.h"
#include "platform/os/output_file.h"

namespace kelvo {

inline constexpr char kStandardStream[] = "-";

// The attributes of an input to give its output; nullopt for standard input.
std::optional<FileAttributes> AttributesOf(const std::string& path);

class OutputTarget {
 public:
  virtual ~OutputTarget() = default;
  virtual ByteSink& sink() = 0;
  // Makes the output final; without it nothing appears (standard output excepted for
  // containers).
  virtual Status Commit() = 0;
};

enum class OutputKind { kFile, kStandardOutput, kHeldStandardOutput, kNothing };

Outcome<std::unique_ptr<OutputTarget>> OpenOutputTarget(OutputKind kind, const std::string& path,
                                                        bool force,
                                                        const std::optional<FileAttributes>& keep);

}  // namespace kelvo
