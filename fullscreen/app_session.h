#pragma once
// The work at hand: the accepted password's cipher state, the runs' file buffers, and in batch
// mode what the run's boxes said.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cipher/cipher_key.h"
#include "container/block_buffer.h"

namespace kelvo {

struct AppSession {
  AppSession(BlockBuffer read_buffer, BlockBuffer write_buffer)
      : ReadBuffer(std::move(read_buffer)), WriteBuffer(std::move(write_buffer)) {}

  // The cipher state; the run's argument, null until a password was accepted (Ready false).
  const CipherKey* KeyOrNull() const { return Key ? &*Key : nullptr; }

  // Set only by the key schedule on an accepted password.
  std::optional<CipherKey> Key;
  BlockBuffer ReadBuffer, WriteBuffer;
  // Batch mode: one CP437 line per box, for standard error once the screen has gone.
  std::vector<std::string> BatchNotes;
};

}  // namespace kelvo
