#pragma once
// Which of a password's keys opens a container: every program opens containers here. An x87
// container carries the last bits of the processor that wrote it, so the key of this
// processor may not fit; the password's keys for other last bits are tried next, in order,
// and the first whose check bytes fit is taken once its PlainSum confirms it.

#include <functional>
#include <memory>
#include <span>

#include "container/container_reader.h"
#include "platform/byte_stream.h"

namespace kelvo {

// The container once more from its first byte; null where the input can be read only once.
using ContainerRereader = std::function<std::unique_ptr<ByteSource>()>;

struct OpenedContainerKey {
  ContainerReader reader;        // past the check bytes; the verdict says PasswordOk
  bool other_last_bits = false;  // a key for another processor's last bits fitted
  // That key's PlainSum could not be checked ahead (no rereader): a sum that then differs
  // means a wrong password, not a changed container.
  bool sum_unconfirmed = false;
};

// `check_bytes` as read (none for HiSec, whose containers hold nothing to tell keys apart: the
// key of this processor it is). A key other than the first whose check bytes fit but whose
// PlainSum differs is passed over. With none fitting, the reader has the first key and a
// wrong password.
OpenedContainerKey OpenWithPassword(const CipherKey& key, const PlainHeader& header,
                                    std::span<const uint8_t> check_bytes,
                                    const ContainerRereader& reread);

}  // namespace kelvo
