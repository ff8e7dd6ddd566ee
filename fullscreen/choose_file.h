#pragma once
// Choosing a file name with the file dialog.

#include <string>

namespace kelvo {

// Offers the file dialog on the desktop, listing "*.*", or with `pattern_from_extension` the
// files of the name's extension ("*.KLV"; "*" for a name without one). Unless it is cancelled,
// `name` (CP437) becomes the chosen file's whole path; a path with a character outside code
// page 437 is refused with a box and leaves `name` as it was.
void ChooseFile(std::string& name, bool pattern_from_extension);

}  // namespace kelvo
