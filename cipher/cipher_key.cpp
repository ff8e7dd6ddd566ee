#include "cipher/cipher_key.h"

#include "cipher/environment_code.h"
#include "cipher/key_schedule.h"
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
std::shared_ptr<const CipherKey::StreamFactory> ScheduleIn(std::span<const uint8_t> password,
                                                           std::array<uint8_t, 512>& table) {
  CipherState<Arithmetic> state;
  if (!KeySchedule(state, password)) return nullptr;
  table = state.table;
  return std::make_shared<RecordedStreams<Arithmetic>>(state.OffsetStart);
}

}  // namespace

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
  std::shared_ptr<const StreamFactory> streams;
  if (environment == ArithmeticEnvironment::kSoftware) {
    streams = ScheduleIn<SoftwareArithmetic>(password, table);
  } else if (X87InUse() == X87Implementation::kModel) {
    streams = ScheduleIn<X87ModelArithmetic>(password, table);
  } else {
    streams = ScheduleIn<X87Arithmetic>(password, table);
  }
  if (!streams) return std::nullopt;
  return CipherKey(environment, table, std::move(streams), nullptr);
}

std::span<const CipherKey> CipherKey::OtherLastBitsKeys() const { return {}; }

OffsetCycle CipherKey::ProbeCycle(uint64_t max_offsets) const {
  const std::unique_ptr<OffsetSource> stream = NewOffsetStream();
  for (uint64_t read = 0; read < max_offsets && KnownCycle().period == 0;) {
    read +=
        stream->Take(static_cast<size_t>(std::min<uint64_t>(max_offsets - read, 1 << 16))).size();
  }
  return KnownCycle();
}

}  // namespace kelvo
