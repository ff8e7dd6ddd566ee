#pragma once
// Shows a file with the external viewer program.

#include <string>

#include "fullscreen/cipher_app.h"

namespace kelvo {

// `name` (CP437) is the file, or "*.*" to choose it in the file dialog first. The viewer and
// the file must exist (a wildcard name passes when any file matches). The viewer gets the
// terminal in normal mode and [viewer, file] as its arguments (a file name beginning with '-'
// as "./-..."); the screen comes back exactly.
void ViewFile(TCipherApp& app, std::string name);

}  // namespace kelvo
