/*
 * Keeps recent inputs in numbered lists shared by the whole program, oldest first and without
 * duplicates.
 */
#include <algorithm>

#include "platform/views/dialogs.h"

namespace kelvo {
namespace {

constexpr size_t kLongestList = 20;

}  // namespace

void HistoryLists::Add(uint8_t list, const std::string& text) {
  if (text.empty()) return;
  std::vector<std::string>& entries = lists_[list];
  // Erasing an equal text first moves a repeated input to the newest place.
  std::erase(entries, text);
  entries.push_back(text);
  if (entries.size() > kLongestList) entries.erase(entries.begin());
}

const std::vector<std::string>& HistoryLists::Entries(uint8_t list) { return lists_[list]; }

HistoryLists& TheHistoryLists() {
  static HistoryLists lists;
  return lists;
}

}  // namespace kelvo
