#pragma once
// Under a low limit on open files, a call's runs wait for descriptors instead of failing for
// want of them: a run (or the preparation of one) starts only when the descriptors free at the
// call's start, less those the others under way may hold, leave room for its own. One may
// always start, so a limit too low for a single run fails that run (EMFILE) rather than leaving
// every run waiting.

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
  // The most the look at an input before its run holds: the input and its directory.
  static constexpr size_t kPerPreparation = 2;
  // Asking for the password: its file or the terminal.
  static constexpr size_t kForPassword = 1;

  // `free`: the descriptors free now; nullopt for no limit.
  explicit DescriptorBudget(std::optional<size_t> free) : free_(free) {}

  // Waits for room for `descriptors` more, then takes them.
  void Take(size_t descriptors);
  // Gives back what Take took.
  void Give(size_t descriptors);

 private:
  const std::optional<size_t> free_;
  std::mutex mutex_;
  std::condition_variable given_;
  size_t held_ = 0;
};

// Take and Give for a scope.
class DescriptorsTaken {
 public:
  DescriptorsTaken(DescriptorBudget& budget, size_t descriptors)
      : budget_(budget), descriptors_(descriptors) {
    budget_.Take(descriptors_);
  }
  ~DescriptorsTaken() { budget_.Give(descriptors_); }
  DescriptorsTaken(const DescriptorsTaken&) = delete;
  DescriptorsTaken& operator=(const DescriptorsTaken&) = delete;

 private:
  DescriptorBudget& budget_;
  const size_t descriptors_;
};

}  // namespace kelvo
