#pragma once
// The key a container's run opens it with, chosen while the call was planned.

#include "container/container_opening.h"

namespace kelvo {

// At the run the container must still have the header it was planned with. Both must outlive
// the choice.
class PlannedKeyChoice final : public KeyChoice {
 public:
  PlannedKeyChoice(const PlainHeader& planned, const CipherKey& key)
      : planned_(planned), key_(key) {}
  const CipherKey* ChooseKey(const HeaderBytes& header) override {
    const Outcome<PlainHeader> now = ParsePlainHeader(header.held());
    return now && *now == planned_ ? &key_ : nullptr;
  }

 private:
  const PlainHeader& planned_;
  const CipherKey& key_;
};

}  // namespace kelvo
