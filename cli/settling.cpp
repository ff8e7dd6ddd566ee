#include "cli/settling.h"

namespace kelvo {

CommandResult SettleUpToKey(const Refusal& refused, size_t input, const std::string& path,
                            DisposalPlanner& disposals, OutputClaims* claims,
                            const std::string& output, const EntryId& output_id) {
  if (refused.at == RefusedAt::kInput) return refused.result;
  if (CommandResult same = disposals.Settle(input, path); !same.ok()) return same;
  if (claims) {
    const CommandResult checked =
        refused.at == RefusedAt::kOutput ? refused.result : CommandResult::Ok();
    if (CommandResult claimed = claims->Claim(output, output_id, input, checked); !claimed.ok()) {
      return claimed;
    }
  }
  return refused.at == RefusedAt::kBeforeKey ? refused.result : CommandResult::Ok();
}

}  // namespace kelvo
