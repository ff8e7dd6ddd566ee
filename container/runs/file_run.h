#pragma once
// One file through the cipher, in the steps every program takes: the container opened and
// its key chosen, the output created only once it is asked for, the bytes passed, the source
// checked to be still the file that was read, the output committed. What the programs do
// differently comes in as their questions (run_questions.h) and their pass (payload_pass.h);
// what the outcome means to the user each says itself. A disposal of the source may follow a
// run that ended kDone (dispose_source.h).

#include "container/container_opening.h"
#include "container/container_writer.h"
#include "container/runs/payload_pass.h"
#include "container/runs/run_outcome.h"
#include "container/runs/run_questions.h"
#include "platform/os/input_file.h"

namespace kelvo {

// `file`: the source when it is one (the pass reads it), null for a stream.
RunOutcome EncipherFile(ContainerWriter& writer, const InputFile* file, PayloadPass& pass,
                        RunQuestions& questions);

// `file`: the container when it is one, read again where a key must be confirmed by its
// checksum.
RunOutcome DecipherFile(KeyChoice& choice, const InputFile* file, PayloadPass& pass,
                        RunQuestions& questions);

}  // namespace kelvo
