/*
 * Schedules a password into a key that holds a 512-byte table and a source of offset streams, and
 * works out the keys that other last bits would give. CipherKey::Schedule mixes the password into
 * two start values; ScheduleFrom turns those into the table and a recording that every stream of
 * the key reads, hiding the arithmetic behind StreamFactory. For x87 the key also carries an
 * OtherKeys object, which keeps a password copy and does no work until its keys are first asked
 * for. Copies of a key share both the recording and that object.
 */
#include "cipher/cipher_key.h"

#include <string.h>

#include <mutex>
#include <vector>

#include "cipher/environment_code.h"
#include "cipher/key_schedule.h"
#include "cipher/last_bits_search.h"
#include "cipher/six_byte/software_arithmetic.h"
#include "cipher/x87/x87_arithmetic.h"
#include "cipher/x87/x87_choice.h"
#include "cipher/x87/x87_model_arithmetic.h"

namespace kelvo {
namespace {

template <class Arithmetic>
class RecordedStreams final : public CipherKey::StreamFactory {
 public:
  explicit RecordedStreams(EnvReal<Arithmetic> offset_start)
      : recording_(std::make_shared<OffsetRecording<Arithmetic>>(offset_start)) {}

  std::unique_ptr<OffsetSource> NewStream() const override {
    return std::make_unique<OffsetStream<Arithmetic>>(recording_);
  }
  OffsetCycle Cycle() const override { return recording_->Cycle(); }

 private:
  std::shared_ptr<OffsetRecording<Arithmetic>> recording_;
};

// The key's streams, with its table in `table`; null for a refused password.
template <class Arithmetic>
std::shared_ptr<const CipherKey::StreamFactory> ScheduleFrom(
    const std::optional<GeneratorStarts<Arithmetic>>& starts, std::array<uint8_t, 512>& table) {
  // The state is local and only its table and OffsetStart outlive the call. The caller's table is
  // written on success alone, so after a null result it must not be read.
  CipherState<Arithmetic> state;
  if (!starts || !ScheduleFromStarts(state, *starts)) return nullptr;
  table = state.table;
  return std::make_shared<RecordedStreams<Arithmetic>>(state.OffsetStart);
}

// Starts found in the model, scheduled in the x87 arithmetic in use: everything after the
// password's mixing is exact, so the unit gives the model's bits, only faster.
std::shared_ptr<const CipherKey::StreamFactory> ScheduleInUse(const ModelStarts& starts,
                                                              std::array<uint8_t, 512>& table) {
#if defined(__x86_64__) || defined(__i386__)
  if (X87InUse() == X87Implementation::kNative) {
    return ScheduleFrom(std::optional<GeneratorStarts<X87Arithmetic>>(
                            {x87::ToNative(starts.shuffle), x87::ToNative(starts.offset)}),
                        table);
  }
#endif
  return ScheduleFrom(std::optional(starts), table);
}

#if defined(__x86_64__) || defined(__i386__)
std::optional<ModelStarts> AsModelStarts(
    const std::optional<GeneratorStarts<X87Arithmetic>>& native) {
  if (!native) return std::nullopt;
  return ModelStarts{x87::FromNative(native->shuffle), x87::FromNative(native->offset)};
}
#endif

// The key schedule as every processor computes it: on the unit where it is in use.
std::optional<ModelStarts> RoundedStarts(std::span<const uint8_t> password) {
#if defined(__x86_64__) || defined(__i386__)
  if (X87InUse() == X87Implementation::kNative) {
    return AsModelStarts(MixPassword<X87Arithmetic>(password, RoundedFunctions<X87Arithmetic>{}));
  }
#endif
  return MixPassword<X87ModelArithmetic>(password);
}

// The key schedule with this unit's own last bits; the correctly rounded one without a unit.
std::optional<ModelStarts> UnitStarts(std::span<const uint8_t> password) {
#if defined(__x86_64__) || defined(__i386__)
  if (NativeX87Available()) return AsModelStarts(MixPassword<X87Arithmetic>(password));
#endif
  x87::TranscendentalCalls calls;
  return MixWithLastBits(password, calls, x87::LastBitsBase::kNative, {});
}

std::optional<ModelStarts> WrittenX87Starts(std::span<const uint8_t> password) {
  // WorkOut makes the opposite choice to this one, so the two must be changed together.
  return X87LastBitsWritten() == X87LastBits::kCorrectlyRounded ? RoundedStarts(password)
                                                                : UnitStarts(password);
}

template <class T>
void Wipe(std::vector<T>& values) {
  // clear() alone would leave the bytes in the buffer, and a plain memset before it could be
  // optimised away as a dead store. An empty vector wipes zero bytes, so a second call does no
  // harm.
  explicit_bzero(values.data(), values.size() * sizeof(T));
  values.clear();
}

}  // namespace

// The password is kept only until the keys are worked out, then wiped.
class CipherKey::OtherKeys {
 public:
  // Copies the password because the span belongs to the caller, who clears it after scheduling.
  OtherKeys(std::span<const uint8_t> password, const ModelStarts& written)
      : password_(password.begin(), password.end()), written_(written) {}
  // Covers a key whose other keys were never asked for; after Keys() the password is already
  // empty.
  ~OtherKeys() { WipeWhatWasKept(); }
  OtherKeys(const OtherKeys&) = delete;
  OtherKeys& operator=(const OtherKeys&) = delete;

  std::span<const CipherKey> Keys() {
    // Threads arriving together wait here until one has finished, so none sees a half-filled list.
    // The returned span points into keys_ and is valid only while some copy of the owning key
    // lives.
    std::call_once(worked_out_, [this] {
      WorkOut();
      WipeWhatWasKept();
    });
    return keys_;
  }

 private:
  void WorkOut() {
    // Starts, not whole keys, are compared: equal starts give an equal table and equal offsets.
    std::vector<ModelStarts> tried = {written_};
    // The other of the two bases: this unit's own where the rounded ones are written.
    const bool rounded_written = X87LastBitsWritten() == X87LastBits::kCorrectlyRounded;
    if (X87UnitPresent() || !rounded_written) {
      const auto other_base = rounded_written ? UnitStarts(password_) : RoundedStarts(password_);
      // Both bases often agree on a password's bits; the key would then only repeat the written
      // one.
      if (other_base && RawStarts(*other_base) != RawStarts(written_)) {
        Add(*other_base, false);
        tried.push_back(*other_base);
      }
    }
    x87::TranscendentalCalls calls;
    // The limit counts searched keys alone; the other base's key comes on top. Passing `tried`
    // keeps both bases' keys out of the results.
    for (const ModelStarts& starts :
         OtherLastBitsStarts(password_, calls, X87UnitPresent(), tried, kMostOtherLastBitsKeys)) {
      Add(starts, true);
    }
    // The recorded calls derive from the password, so they are wiped like it.
    Wipe(calls);
  }
  // None is the written key: the search leaves out what was tried.
  void Add(const ModelStarts& starts, bool searched) {
    std::array<uint8_t, 512> table;
    auto streams = ScheduleInUse(starts, table);
    if (streams) {
      // The null other_keys ends the chain: a key from this list has no further list of its own.
      // The key is built here, not by emplace_back, because the constructor is private and open to
      // this nested class but not to the vector.
      keys_.push_back(
          CipherKey(ArithmeticEnvironment::kX87, table, std::move(streams), nullptr, searched));
    }
  }
  void WipeWhatWasKept() { Wipe(password_); }

  std::vector<uint8_t> password_;
  ModelStarts written_;
  std::once_flag worked_out_;
  std::vector<CipherKey> keys_;
};

uint8_t EnvironmentCodeOf(ArithmeticEnvironment environment) {
  return environment == ArithmeticEnvironment::kSoftware
             ? EnvironmentCode(SoftwareArithmetic::kCoprocessorKind)
             : EnvironmentCode(X87Arithmetic::kCoprocessorKind);
}

std::optional<ArithmeticEnvironment> EnvironmentForCode(uint8_t code) {
  if (code == EnvironmentCode(0)) return ArithmeticEnvironment::kSoftware;
  // kVersionByte * 4 is 0x11 * 4 = 0x44, so kinds 1 to 3 are 0x45 to 0x47. All three map to one
  // environment, so EnvironmentCodeOf does not always give back the code that was read.
  if (code >= EnvironmentCode(1) && code <= EnvironmentCode(3)) return ArithmeticEnvironment::kX87;
  return std::nullopt;
}

std::optional<CipherKey> CipherKey::Schedule(ArithmeticEnvironment environment,
                                             std::span<const uint8_t> password) {
  std::array<uint8_t, 512> table;
  if (environment == ArithmeticEnvironment::kSoftware) {
    auto streams = ScheduleFrom(MixPassword<SoftwareArithmetic>(password), table);
    if (!streams) return std::nullopt;
    return CipherKey(environment, table, std::move(streams), nullptr);
  }
  // Mixing and scheduling are separate steps here because OtherKeys needs the start values
  // themselves, to tell later which results repeat this key.
  const std::optional<ModelStarts> written = WrittenX87Starts(password);
  if (!written) return std::nullopt;
  auto streams = ScheduleInUse(*written, table);
  if (!streams) return std::nullopt;
  return CipherKey(environment, table, std::move(streams),
                   std::make_shared<OtherKeys>(password, *written));
}

std::span<const CipherKey> CipherKey::OtherLastBitsKeys() const {
  return other_keys_ ? other_keys_->Keys() : std::span<const CipherKey>{};
}

OffsetCycle CipherKey::ProbeCycle(uint64_t max_offsets) const {
  const std::unique_ptr<OffsetSource> stream = NewOffsetStream();
  // Reads in batches of at most 65536 and checks for the cycle between them: a limit of 100000
  // asks for 65536, then 34464 if the first batch came in full. Nothing is read when the period is
  // already known. What is read stays in the shared recording.
  for (uint64_t read = 0; read < max_offsets && KnownCycle().period == 0;) {
    read +=
        stream->Take(static_cast<size_t>(std::min<uint64_t>(max_offsets - read, 1 << 16))).size();
  }
  return KnownCycle();
}

}  // namespace kelvo
