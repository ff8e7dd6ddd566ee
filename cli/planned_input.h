#pragma once
// Inputs are looked at while a call is planned but opened only when their run starts, so a
// call of any number of files holds open just the files of the runs under way. A run refuses a
// name that leads to another file by then.

#include <string>

#include "container/runs/dispose_source.h"
#include "platform/os/input_file.h"
#include "platform/os/outcome.h"

namespace kelvo {

// The file as a plan keeps it: without its directory, so that a plan holds nothing open.
SourceFile PlannedFileOf(const InputFile& file);

// The planned file opened again for its run, the very one planned, not another that has taken
// its name since.
Outcome<InputFile> ReopenPlanned(const SourceFile& planned);

}  // namespace kelvo
