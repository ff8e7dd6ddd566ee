#include "cli/output_claims.h"

#include "platform/os/system_failure.h"

namespace kelvo {

CommandResult OutputClaims::Claim(const std::string& output, const EntryId& id, size_t input,
                                  const CommandResult& checked) {
  const size_t hash = HashOf(id.directory, id.name);
  if (const std::optional<size_t> owner = Owner(id, hash)) {
    return CommandResult::Fail(
        ExitCode::kOutputExists,
        Quoted(output) + " is already the output of " + Quoted(inputs_[*owner]), hint_);
  }
  if (!checked.ok()) return checked;
  hashes_[input] = Kept(hash);
  table_.Add(hash, static_cast<uint32_t>(input));
  if (output != usual_output_(input)) unusual_outputs_.emplace(input, output);
  return CommandResult::Ok();
}

std::optional<size_t> OutputClaims::Owner(const EntryId& output, size_t hash) const {
  return table_.Find(hash, [&](uint32_t input) {
    return hashes_[input] == Kept(hash) && EntryIdOf(OutputOf(input)) == output;
  });
}

std::string OutputClaims::OutputOf(size_t input) const {
  const auto unusual = unusual_outputs_.find(input);
  return unusual != unusual_outputs_.end() ? unusual->second : usual_output_(input);
}

}  // namespace kelvo
