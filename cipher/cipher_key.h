#pragma once
// A scheduled key of either arithmetic environment, behind one type: what the container code
// needs of the cipher (the tables and the offsets), with no template in sight.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "cipher/replay/offset_stream.h"

namespace kelvo {

// How many keys for other last bits a password has at most (a wrong password tries them all).
// The sweep (make sweep) finds every other processor it emulates within the first 64.
inline constexpr size_t kMostOtherLastBitsKeys = 256;

enum class ArithmeticEnvironment {
  kSoftware,  // SixByteReal, EnvironmentCode 0x44
  kX87,       // 80-bit extended reals, EnvironmentCode 0x47
};

uint8_t EnvironmentCodeOf(ArithmeticEnvironment environment);
// The environment whose arithmetic wrote a container of this code: 0x44 software, 0x45..0x47
// x87; nullopt for any other code.
std::optional<ArithmeticEnvironment> EnvironmentForCode(uint8_t code);

class CipherKey {
 public:
  // nullopt for a password the key schedule refuses (empty, longer than 255 bytes, or meeting
  // an invalid operation). The caller clears its copy of the password.
  static std::optional<CipherKey> Schedule(ArithmeticEnvironment environment,
                                           std::span<const uint8_t> password);

  ArithmeticEnvironment environment() const { return environment_; }
  uint8_t environment_code() const { return EnvironmentCodeOf(environment_); }
  // The 512-byte cipher table: InverseTable, then SubstitutionTable.
  const uint8_t* table() const { return table_.data(); }
  // A new run's offsets, from OffsetStart; every stream of one key shares one recording.
  std::unique_ptr<OffsetSource> NewOffsetStream() const { return streams_->NewStream(); }
  // How far the recording has seen the generator's cycle (period 0 while none is found).
  OffsetCycle KnownCycle() const { return streams_->Cycle(); }
  // Reads up to `max_offsets` offsets ahead, for the runs to replay later, to learn the cycle.
  OffsetCycle ProbeCycle(uint64_t max_offsets) const;

  // An x87 container carries the last bits of the processor that wrote it. Keys are written
  // with the correctly rounded ones (or, when asked, this unit's own: X87LastBitsWritten).
  // These are the password's keys for other last bits: the other of those two where there is
  // a unit, then the keys a search finds, likeliest first; none equal to this key. Empty for
  // the software arithmetic. Worked out on first use, once for all threads.
  std::span<const CipherKey> OtherLastBitsKeys() const;
  // A key the search found, as opposed to one of the two any key of this program writes.
  bool searched() const { return searched_; }

  class StreamFactory {
   public:
    virtual ~StreamFactory() = default;
    virtual std::unique_ptr<OffsetSource> NewStream() const = 0;
    virtual OffsetCycle Cycle() const = 0;
  };

 private:
  class OtherKeys;

  CipherKey(ArithmeticEnvironment environment, const std::array<uint8_t, 512>& table,
            std::shared_ptr<const StreamFactory> streams, std::shared_ptr<OtherKeys> other_keys,
            bool searched = false)
      : environment_(environment),
        table_(table),
        streams_(std::move(streams)),
        other_keys_(std::move(other_keys)),
        searched_(searched) {}

  ArithmeticEnvironment environment_;
  std::array<uint8_t, 512> table_;
  std::shared_ptr<const StreamFactory> streams_;
  std::shared_ptr<OtherKeys> other_keys_;  // null for the software arithmetic and for those keys
  bool searched_;
};

}  // namespace kelvo
