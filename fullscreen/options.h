#pragma once
// The option variables the command line sets, with their values when it sets none. Moved, never
// copied, for the password.

#include <cstdint>
#include <string>

#include "container/runs/dispose_source.h"
#include "platform/os/secret.h"

namespace kelvo {

// Which run the batch performs: -c (1), -d (2), or none, interactive mode (0).
enum class BatchCommand : uint8_t { kNone = 0, kEncipher = 1, kDecipher = 2 };

struct Options {
  std::string ViewerName = "READOUT.COM";
  std::string OriginalName = "KELVOED!.TXT";
  std::string EncipheredName = "KELVOED!.KLV";
  std::string DecipheredName;
  Secret CommandLinePassword;
  bool DeleteOption = false;
  WipeMode WipeModeOption = WipeMode::kDeleteOnly;  // how a file is removed when DeleteOption
  bool HiSecOption = false;
  kelvo::BatchCommand BatchCommand = BatchCommand::kNone;
  uint8_t CommandCount = 0;
};

}  // namespace kelvo
