#pragma once
// The files one command works on, in the order given.

#include <string>
#include <string_view>
#include <vector>

#include "cli/exit_codes.h"
#include "cli/input_paths.h"

namespace kelvo {

struct InputList {
  InputPaths paths;
  std::vector<std::string> warnings;  // what a directory walk skipped
};

// Arguments as given; with `recursive`, a directory argument (or a link to one, followed as a
// named file is) stands for the regular files beneath it whose names `wanted` accepts, sorted
// by path. Symbolic links and special files met on the walk are skipped with a warning, in the
// same order; an argument is never skipped (a command refuses one that is not a regular file).
InputList ExpandInputs(const std::vector<std::string>& arguments, bool recursive,
                       bool (*wanted)(const std::string& name));

// No file named means standard input ("-"), as for a filter; refused when standard input is a
// terminal, where a newcomer would only wait. `command` names the command in the hint.
CommandResult DefaultToStandardInput(std::vector<std::string>& arguments, std::string_view command);

// "X.KLV" or "x.klv": what a directory walk takes for a container.
bool HasContainerExtension(const std::string& name);

}  // namespace kelvo
