#pragma once
// The outputs the inputs of a call have claimed so far, so that two inputs never race for one
// output, however it is spelt (a symbolic link or a bind mount to the same directory
// included). A claim keeps little more than a hash, by the input that made it: a match of the
// hash is checked against that input's output, made again from the input's path.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "cli/exit_codes.h"
#include "cli/index_table.h"
#include "cli/input_paths.h"
#include "platform/os/paths.h"

namespace kelvo {

class OutputClaims {
 public:
  // `usual_output(input)` is the output `input` claims unless something else is asked for
  // (a name of its own); `hint` is said with a refusal. `inputs` must outlive the claims.
  OutputClaims(const InputPaths& inputs, std::function<std::string(size_t input)> usual_output,
               std::string hint)
      : inputs_(inputs),
        hashes_(inputs.size()),
        table_(inputs.size()),
        usual_output_(std::move(usual_output)),
        hint_(std::move(hint)) {}

  // At the settling of `input`, in argument order: refuses its `output` (whose EntryIdOf is
  // `id`) with code 6 when an earlier input claimed it, else claims it unless `checked` (what
  // the output's own checks said when the input was prepared) refuses it. The earlier claim
  // comes first: that input's run may have made the output since, where the checks would have
  // seen none before any run.
  CommandResult Claim(const std::string& output, const EntryId& id, size_t input,
                      const CommandResult& checked);

 private:
  std::optional<size_t> Owner(const EntryId& output, size_t hash) const;
  std::string OutputOf(size_t input) const;
  // The high bits, where the low ones pick the slot.
  static uint32_t Kept(size_t hash) { return static_cast<uint32_t>(hash >> 32); }

  const InputPaths& inputs_;
  std::vector<uint32_t> hashes_;  // by input, Kept of its output's hash
  IndexTable table_;
  const std::function<std::string(size_t)> usual_output_;
  std::unordered_map<size_t, std::string> unusual_outputs_;  // by input
  const std::string hint_;
};

}  // namespace kelvo
