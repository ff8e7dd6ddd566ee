#pragma once
// A container named on kelvo's command line: the file or standard input, its plain header read
// to plan the run, and the arithmetic to read it in.

#include <memory>
#include <optional>
#include <string>

#include "cli/exit_codes.h"
#include "container/container_opening.h"
#include "container/runs/dispose_source.h"
#include "platform/os/input_file.h"

namespace kelvo {

struct ContainerInput {
  // Standard input from its first byte: it gives the header it was read for again. None for a
  // file, which its run opens again.
  std::unique_ptr<ByteSource> source;
  std::optional<uint64_t> size;    // the whole container's; unknown for standard input
  std::optional<SourceFile> file;  // the file opened; none for standard input
  PlainHeader header;
};

// Opens `path` ("-": standard input) and reads its plain header; a file without one is not a
// container.
CommandOutcome<ContainerInput> ReadContainerInput(const std::string& path);

// The arithmetic to decipher in: the container's own ("auto"), or the one named, which must
// not contradict a known code.
CommandOutcome<ArithmeticEnvironment> ChooseEnvironment(const std::string& path,
                                                        const PlainHeader& header,
                                                        const std::string& requested);
// The container's own arithmetic, for the commands that have no --env to choose another.
CommandOutcome<ArithmeticEnvironment> OwnEnvironment(const std::string& path,
                                                     const PlainHeader& header);

}  // namespace kelvo
