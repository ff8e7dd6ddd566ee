#pragma once
// A hash table of numbers whose keys are kept elsewhere (a call's inputs by file or by name):
// four bytes a slot, so that a million keys cost a few megabytes. The caller hashes the keys
// and tells whether a number's key is the one looked for.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/os/file_identity.h"

namespace kelvo {

class IndexTable {
 public:
  // Room for `count` numbers, each below 2^32 - 1, with half the slots or more left free.
  explicit IndexTable(size_t count)
      : slots_(std::bit_ceil(std::max<size_t>(2 * count, 16)), kFree) {}

  // The first number added under `hash` for which `is_key(number)` holds.
  template <class IsKey>
  std::optional<uint32_t> Find(size_t hash, IsKey is_key) const {
    for (size_t at = hash & Mask(); slots_[at] != kFree; at = (at + 1) & Mask()) {
      if (is_key(slots_[at])) return slots_[at];
    }
    return std::nullopt;
  }

  // Adds `number` under `hash`; Find finds an earlier number of the same key first.
  void Add(size_t hash, uint32_t number) {
    size_t at = hash & Mask();
    while (slots_[at] != kFree) at = (at + 1) & Mask();
    slots_[at] = number;
  }

 private:
  static constexpr uint32_t kFree = UINT32_MAX;
  size_t Mask() const { return slots_.size() - 1; }

  std::vector<uint32_t> slots_;
};

// Hashes for the tables' keys, with every bit of the key in the low bits that pick the slot.
inline size_t HashOf(const FileKey& key) {
  uint64_t mixed = static_cast<uint64_t>(key.inode) ^ static_cast<uint64_t>(key.device) << 40;
  mixed = (mixed ^ mixed >> 30) * 0xbf58476d1ce4e5b9;  // splitmix64's finish
  mixed = (mixed ^ mixed >> 27) * 0x94d049bb133111eb;
  return static_cast<size_t>(mixed ^ mixed >> 31);
}
inline size_t HashOf(const std::optional<FileKey>& directory, std::string_view name) {
  return (directory ? HashOf(*directory) : 0) ^ std::hash<std::string_view>()(name);
}

}  // namespace kelvo
