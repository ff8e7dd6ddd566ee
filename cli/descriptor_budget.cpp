#include "cli/descriptor_budget.h"

namespace kelvo {

void DescriptorBudget::Take(size_t descriptors) {
  if (!free_) return;
  std::unique_lock lock(mutex_);
  given_.wait(lock, [&] { return held_ == 0 || held_ + descriptors <= *free_; });
  held_ += descriptors;
}

void DescriptorBudget::Give(size_t descriptors) {
  if (!free_) return;
  {
    std::lock_guard lock(mutex_);
    held_ -= descriptors;
  }
  given_.notify_all();  // a small need may fit where a large one does not
}

}  // namespace kelvo
