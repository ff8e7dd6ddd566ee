#pragma once
// Opening a container: its plain header, the key the program chooses for it, the check bytes,
// and which of the password's keys fits. Every program opens containers here. An x87 container
// carries the last bits of the processor that wrote it, so the key written here may not fit;
// the password's keys for other last bits are tried next, in order, and the first whose check
// bytes fit is taken once its PlainSum confirms it.

#include <functional>
#include <memory>
#include <optional>
#include <span>

#include "container/container_reader.h"
#include "platform/os/byte_stream.h"

namespace kelvo {

// The container once more from its first byte; null where the input can be read only once.
using ContainerRereader = std::function<std::unique_ptr<ByteSource>()>;

enum class OpeningFault {
  kUnreadable,    // a read failed
  kEndsInHeader,  // the file ends inside its plain header or its check bytes
  kDeclined,      // the program chose no key (it has said why)
};

struct OpeningFailure {
  OpeningFault fault = OpeningFault::kDeclined;
  Failure read_failure;               // for kUnreadable
  std::optional<PlainHeader> header;  // when the failure came in the check bytes
};

// What a program decides once it has seen the plain header.
class KeyChoice {
 public:
  virtual ~KeyChoice() = default;
  // The key to open the container with, or null to stop. `header` holds as much of the plain
  // header as the file does, so a program may warn before it refuses a short file.
  virtual const CipherKey* ChooseKey(const HeaderBytes& header) = 0;
};

// The editions' choice: their own key, once the user agreed to read a container of another
// environment, or one without the signature.
class WarnedKeyChoice : public KeyChoice {
 public:
  explicit WarnedKeyChoice(const CipherKey& key) : key_(key) {}
  const CipherKey* ChooseKey(const HeaderBytes& header) final;

 protected:
  // True to read on.
  virtual bool ReadOtherEnvironment(uint8_t stored_code, uint8_t own_code) = 0;
  virtual bool ReadWithoutSignature() = 0;

 private:
  const CipherKey& key_;
};

struct OpenedContainerKey {
  ContainerReader reader;        // past the check bytes; the verdict says PasswordOk
  bool other_last_bits = false;  // a key the search for another processor's last bits found
  // That key's PlainSum could not be checked ahead (no rereader): a sum that then differs
  // means a wrong password, not a changed container.
  bool sum_unconfirmed = false;
};

struct OpenedContainer {
  PlainHeader header;
  OpenedContainerKey key;
};

// `container` from its first byte to its payload. A wrong password is no failure: the reader's
// verdict tells it.
Outcome<OpenedContainer, OpeningFailure> OpenContainer(ByteSource& container, KeyChoice& choice,
                                                       const ContainerRereader& reread);

// The key that fits `check_bytes` as read (none for HiSec, whose containers hold nothing to
// tell keys apart: the key as written here it is). A key other than the first whose check
// bytes fit but whose PlainSum differs is passed over. With none fitting, the reader has the
// first key and a wrong password.
OpenedContainerKey OpenWithPassword(const CipherKey& key, const PlainHeader& header,
                                    std::span<const uint8_t> check_bytes,
                                    const ContainerRereader& reread);

}  // namespace kelvo
