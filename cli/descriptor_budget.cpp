#include "cli/descriptor_budget.h"

namespace kelvo {

void DescriptorBudget::Take() {
  std::unique_lock lock(mutex_);
  given_.wait(lock, [&] { return !free_ || running_ == 0 || (running_ + 1) * kPerRun <= *free_; });
  ++running_;
}

void DescriptorBudget::Give() {
  {
    std::lock_guard lock(mutex_);
    --running_;
  }
  given_.notify_one();
}

}  // namespace kelvo
