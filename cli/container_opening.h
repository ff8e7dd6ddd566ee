#pragma once
// Opening a container for kelvo: the file, its plain header, and the arithmetic to read it in.

#include <memory>
#include <optional>
#include <string>

#include "cli/exit_codes.h"
#include "container/container_reader.h"
#include "container/dispose_source.h"
#include "container/password_opening.h"
#include "platform/input_file.h"

namespace kelvo {

struct OpenedContainer {
  std::unique_ptr<ByteSource> source;  // after the plain header
  std::optional<uint64_t> size;        // the whole container's; unknown for standard input
  std::optional<SourceFile> file;      // the file opened; none for standard input
  PlainHeader header;
  ContainerRereader reread;  // none for standard input
};

// Opens `path` ("-": standard input) and reads its plain header; a file without one is not a
// container.
std::optional<OpenedContainer> OpenContainer(const std::string& path, CommandResult& failure);

// The arithmetic to decipher in: the container's own ("auto"), or the one named, which must
// not contradict a known code.
std::optional<ArithmeticEnvironment> ChooseEnvironment(const std::string& path,
                                                       const PlainHeader& header,
                                                       const std::string& requested,
                                                       CommandResult& failure);

}  // namespace kelvo
