#pragma once
// Where kelvopro looks for its help file "kelvo21d.hlp", in order: the current directory (as
// on DOS); the data directory beside the running program ("../share/kelvo/" from "bin/", in an
// installed tree wherever it was installed to, and in the build tree, which mirrors it); and
// the data directory chosen when the program was built.

#include <string>
#include <vector>

namespace kelvo {

// `executable_directory` ends in '/', or is "" when unknown (ExecutableDirectory()).
std::vector<std::string> HelpFilePathsFor(const std::string& executable_directory);

}  // namespace kelvo
