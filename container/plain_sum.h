#pragma once
// The enciphered PlainSum at the end of a normal container, through the block buffers.

#include "container/block_reader.h"
#include "container/block_writer.h"
#include "container/container_reader.h"
#include "container/container_writer.h"

namespace kelvo {

// The writer's trailer, byte by byte.
void WritePlainSum(ContainerWriter& container, BlockWriter& out);
// Reads the four trailer bytes and compares them with the payload's sum: SumOk.
bool ReadPlainSum(ContainerReader& container, BlockReader& in);

}  // namespace kelvo
