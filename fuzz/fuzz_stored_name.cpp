// The stored-name check on any 12 bytes: what it accepts must be safe to create beside the
// container.

#include <algorithm>
#include <cstdlib>

#include "container/stored_name.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kelvo;
  StoredNameField field;
  field.fill(layout::kStoredNamePadding);
  std::copy_n(data, std::min(size, field.size()), field.begin());

  const Outcome<std::string> name = StoredNameToCreate(field);
  if (!name) {
    if (name.failure().message.empty()) std::abort();
    return 0;
  }
  const bool forbidden = std::any_of(name->begin(), name->end(), [](char c) {
    const auto byte = static_cast<uint8_t>(c);
    return byte < 0x20 || byte == 0x7F || c == '/' || c == '\\';
  });
  if (name->empty() || *name == "." || *name == ".." || forbidden) std::abort();
  // Stored again, the name gives the same field: nothing but padding was taken off.
  if (MakeStoredName(*name) != field) std::abort();
  return 0;
}
