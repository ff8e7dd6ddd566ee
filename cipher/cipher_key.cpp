#include "cipher/cipher_key.h"

#include <string.h>

#include <mutex>
#include <vector>

#include "cipher/environment_code.h"
#include "cipher/key_schedule.h"
#include "cipher/last_bits_search.h"
#include "cipher/software_arithmetic.h"
#include "cipher/x87_arithmetic.h"
#include "cipher/x87_choice.h"
#include "cipher/x87_model_arithmetic.h"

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
  CipherState<Arithmetic> state;
  if (!starts || !ScheduleFromStarts(state, *starts)) return nullptr;
  table = state.table;
  return std::make_shared<RecordedStreams<Arithmetic>>(state.OffsetStart);
}

template <class Arithmetic>
std::shared_ptr<const CipherKey::StreamFactory> ScheduleIn(std::span<const uint8_t> password,
                                                           std::array<uint8_t, 512>& table) {
  return ScheduleFrom(MixPassword<Arithmetic>(password), table);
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

// A wrong password tries every one of them.
constexpr size_t kMostOtherKeys = 63;

}  // namespace

// The password is kept only until the keys are worked out, then wiped.
class CipherKey::OtherKeys {
 public:
  explicit OtherKeys(std::span<const uint8_t> password)
      : password_(password.begin(), password.end()) {}
  ~OtherKeys() { WipePassword(); }
  OtherKeys(const OtherKeys&) = delete;
  OtherKeys& operator=(const OtherKeys&) = delete;

  std::span<const CipherKey> Keys() {
    std::call_once(worked_out_, [this] {
      WorkOut();
      WipePassword();
    });
    return keys_;
  }

 private:
  void WorkOut() {
    const x87::LastBitsBase base = X87InUse() == X87Implementation::kNative
                                       ? x87::LastBitsBase::kNative
                                       : x87::LastBitsBase::kCorrectlyRounded;
    for (const ModelStarts& starts : OtherLastBitsStarts(password_, base, kMostOtherKeys)) {
      std::array<uint8_t, 512> table;
      auto streams = ScheduleInUse(starts, table);
      if (streams)
        keys_.push_back(CipherKey(ArithmeticEnvironment::kX87, table, std::move(streams), nullptr));
    }
  }
  void WipePassword() {
    explicit_bzero(password_.data(), password_.size());
    password_.clear();
  }

  std::vector<uint8_t> password_;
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
  if (code >= EnvironmentCode(1) && code <= EnvironmentCode(3)) return ArithmeticEnvironment::kX87;
  return std::nullopt;
}

std::optional<CipherKey> CipherKey::Schedule(ArithmeticEnvironment environment,
                                             std::span<const uint8_t> password) {
  std::array<uint8_t, 512> table;
  const bool x87 = environment == ArithmeticEnvironment::kX87;
  std::shared_ptr<const StreamFactory> streams =
      !x87                                      ? ScheduleIn<SoftwareArithmetic>(password, table)
      : X87InUse() == X87Implementation::kModel ? ScheduleIn<X87ModelArithmetic>(password, table)
                                                : ScheduleIn<X87Arithmetic>(password, table);
  if (!streams) return std::nullopt;
  return CipherKey(environment, table, std::move(streams),
                   x87 ? std::make_shared<OtherKeys>(password) : nullptr);
}

std::span<const CipherKey> CipherKey::OtherLastBitsKeys() const {
  return other_keys_ ? other_keys_->Keys() : std::span<const CipherKey>{};
}

OffsetCycle CipherKey::ProbeCycle(uint64_t max_offsets) const {
  const std::unique_ptr<OffsetSource> stream = NewOffsetStream();
  for (uint64_t read = 0; read < max_offsets && KnownCycle().period == 0;) {
    read +=
        stream->Take(static_cast<size_t>(std::min<uint64_t>(max_offsets - read, 1 << 16))).size();
  }
  return KnownCycle();
}

}  // namespace kelvo
