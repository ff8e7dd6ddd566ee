#pragma once
// Under a low limit on open files, a call's runs wait for descriptors instead of failing for
// want of them: a run starts only when the descriptors free at the call's start, less those
// the runs under way may hold, leave room for its own. One run always may start, so a limit
// too low for a single run fails that run (EMFILE) rather than leaving every run waiting.

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>

namespace kelvo {

class DescriptorBudget {
 public:
  // The most one run holds at once: its input and the input's directory, the output's
  // directory and temporary, and two holds of the input while it is wiped; one to spare.
  static constexpr size_t kPerRun = 6;

  // `free`: the descriptors free now; nullopt for no limit.
  explicit DescriptorBudget(std::optional<size_t> free) : free_(free) {}

  // Waits for room for one run, then takes it.
  void Take();
  // Gives back what Take took.
  void Give();

 private:
  const std::optional<size_t> free_;
  std::mutex mutex_;
  std::condition_variable given_;
  size_t running_ = 0;
};

// Take and Give for a scope.
class DescriptorsTaken {
 public:
  explicit DescriptorsTaken(DescriptorBudget& budget) : budget_(budget) { budget_.Take(); }
  ~DescriptorsTaken() { budget_.Give(); }
  DescriptorsTaken(const DescriptorsTaken&) = delete;
  DescriptorsTaken& operator=(const DescriptorsTaken&) = delete;

 private:
  DescriptorBudget& budget_;
};

}  // namespace kelvo
