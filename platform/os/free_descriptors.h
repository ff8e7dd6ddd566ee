#pragma once
// How many more files the process may hold open at once.

#include <cstddef>
#include <optional>

namespace kelvo {

// The soft limit on open descriptors less those open now; nullopt when there is no limit or the
// open ones cannot be counted (no /proc).
std::optional<size_t> FreeDescriptors();

}  // namespace kelvo
