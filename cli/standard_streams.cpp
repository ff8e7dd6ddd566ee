#include "cli/standard_streams.h"

#include <algorithm>

namespace kelvo {

Outcome<size_t> ReplayedStart::Read(std::span<uint8_t> buffer) {
  const size_t replayed = std::min(buffer.size(), start_.size() - replayed_);
  std::copy_n(start_.begin() + static_cast<ptrdiff_t>(replayed_), replayed, buffer.begin());
  replayed_ += replayed;
  if (replayed == buffer.size()) return replayed;
  const Outcome<size_t> rest = rest_->Read(buffer.subspan(replayed));
  if (!rest) return rest;
  return replayed + *rest;
}

}  // namespace kelvo
