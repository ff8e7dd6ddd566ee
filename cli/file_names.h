#pragma once
// kelvo's names between a file and its container. A container holds 12 bytes of code page 437,
// so a long or non-CP437 name is stored cut or changed; the container's own name keeps it whole,
// and deciphering gives it back from there whenever the stored name is what enciphering that
// name would store. The editions keep the stored name.

#include <optional>
#include <string>

#include "container/plain_header.h"
#include "platform/os/outcome.h"

namespace kelvo {

// Stored for standard input without --name or an output file to take a name from; a container
// holding it deciphers under its own name without ".klv", as gunzip does.
inline constexpr char kStandardInputName[] = "STDIN";

struct NameToStore {
  StoredNameField field;
  std::optional<std::string> note;  // the field holds less than the name, or other characters
};

// What enciphering `name` (UTF-8, without a directory) into `output` stores; fails for a name
// no reader could create.
Outcome<NameToStore> NameToStoreFor(const std::string& name, const std::string& output);

struct DecipheredName {
  std::string path;  // beside the container
  std::optional<std::string>
      note;  // the stored name is taken though the container's says otherwise
};

// The output of deciphering the container at `container_path` (a file) without -o.
Outcome<DecipheredName> DecipheredNameFor(const std::string& container_path,
                                          const PlainHeader& header);

// The name part of `path` without its ".klv"; empty when it has none.
std::string NameWithoutExtension(const std::string& path);

}  // namespace kelvo
