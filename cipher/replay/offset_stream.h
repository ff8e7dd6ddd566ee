#pragma once
// One run's cursor on a key's offsets: from the shared recording while it reaches, then by
// stepping its own copy of the generator.

#include <memory>
#include <span>
#include <vector>

#include "cipher/replay/offset_recording.h"

namespace kelvo {

// The offsets of a run, in order. The view returned stays valid until the next call.
class OffsetSource {
 public:
  virtual ~OffsetSource() = default;
  // At least one and at most `max` (> 0) next offsets.
  virtual std::span<const uint8_t> Take(size_t max) = 0;
};

template <class Arithmetic>
class OffsetStream final : public OffsetSource {
 public:
  // The recording must outlive the stream; sharing it is what makes it pay.
  explicit OffsetStream(std::shared_ptr<OffsetRecording<Arithmetic>> recording)
      : recording_(std::move(recording)) {}

  std::span<const uint8_t> Take(size_t max) override {
    if (!stepping_alone_) {
      const std::span<const uint8_t> view = recording_->View(position_, max);
      if (!view.empty()) {
        position_ += view.size();
        return view;
      }
      stepping_alone_ = true;
      value_ = recording_->ValueAtEnd();
      scratch_.resize(kScratchSize);
    }
    const size_t count = std::min(max, scratch_.size());
    for (size_t i = 0; i < count; ++i) {
      value_ = NextOffsetValue<Arithmetic>(value_);
      scratch_[i] = static_cast<uint8_t>(OffsetOf<Arithmetic>(value_));
    }
    position_ += count;
    return {scratch_.data(), count};
  }

 private:
  static constexpr size_t kScratchSize = size_t{1} << 16;

  std::shared_ptr<OffsetRecording<Arithmetic>> recording_;
  uint64_t position_ = 0;
  bool stepping_alone_ = false;  // past the recording's memory limit, no cycle found
  EnvReal<Arithmetic> value_{};
  std::vector<uint8_t> scratch_;
};

}  // namespace kelvo
