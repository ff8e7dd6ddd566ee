#pragma once
// Whether a run's source could be disposed of as asked, found out before the run writes
// anything: a source that "löschen" cannot remove would end in a kept plaintext.

#include <string>

#include "container/runs/dispose_source.h"

namespace kelvo {

// 0 when `mode` keeps the file or can reach it: it opens for writing (the passes and the
// truncation need that) and its directory takes the rename and the unlink. Else the errno
// that would stop it.
int DisposalBlocker(const std::string& path, WipeMode mode);

}  // namespace kelvo
