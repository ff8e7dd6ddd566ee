#pragma once
// File names a shell would take apart or a program could take for an option, and what a
// container stores of each (its first 12 bytes). All ASCII, so the same in UTF-8 and CP437.

#include <string>

namespace kelvo::testing {

struct HostileName {
  std::string name;
  std::string stored;
};

inline const HostileName kShellHostileNames[] = {
    {"a b.txt", "a b.txt"},
    {"it's.txt", "it's.txt"},
    {"say \"hi\".txt", "say \"hi\".txt"},
    {"$(touch pwned)", "$(touch pwne"},
    {"`touch pwned`", "`touch pwned"},
    {"a;touch pwned", "a;touch pwne"},
    {"-rf", "-rf"},
    {"--help", "--help"},
};

}  // namespace kelvo::testing
