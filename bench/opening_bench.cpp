// What opening a small x87 container costs when this processor's key does not fit: a wrong
// password tries every key for other last bits, a container from another processor family
// is found among them. Each iteration schedules its key afresh, as a program run does.

#include <benchmark/benchmark.h>

#include "cipher/x87/x87_choice.h"
#include "container/container_opening.h"
#include "container/container_stream.h"
#include "platform/os/memory_stream.h"
#include "tests/container/other_processor_container.h"

namespace kelvo {
namespace {

void OpenSmallContainer(benchmark::State& state, X87Implementation x87, bool right_password) {
  if (x87 == X87Implementation::kNative && !NativeX87Available()) {
    state.SkipWithError("no x87 here");
    return;
  }
  UseX87(x87);
  const std::vector<uint8_t> container =
      testing::IntelTangentContainer(testing::AllByteValues(1000));
  std::string password = testing::kIntelTangentPassword;
  if (!right_password) password.back() = 'z';
  const ContainerRereader reread = [&container] {
    return std::make_unique<MemorySource>(container);
  };
  std::array<uint8_t, layout::kPlainHeaderLength> header_bytes;
  std::copy_n(container.begin(), header_bytes.size(), header_bytes.begin());
  const PlainHeader header = *ParsePlainHeader(header_bytes);
  const std::span<const uint8_t> check_bytes(container.data() + header_bytes.size(),
                                             header.CheckBytesLength());
  for (auto _ : state) {
    const auto key = CipherKey::Schedule(ArithmeticEnvironment::kX87, testing::Bytes(password));
    const OpenedContainerKey opened = OpenWithPassword(*key, header, check_bytes, reread);
    if (opened.reader.verdict().password_ok != right_password) state.SkipWithError("wrong verdict");
  }
  UseX87(NativeX87Available() ? X87Implementation::kNative : X87Implementation::kModel);
}

void BM_WrongPasswordSmallContainer(benchmark::State& state, X87Implementation x87) {
  OpenSmallContainer(state, x87, false);
}
void BM_OtherProcessorsSmallContainer(benchmark::State& state, X87Implementation x87) {
  OpenSmallContainer(state, x87, true);
}

BENCHMARK_CAPTURE(BM_WrongPasswordSmallContainer, native, X87Implementation::kNative)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WrongPasswordSmallContainer, model, X87Implementation::kModel)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OtherProcessorsSmallContainer, native, X87Implementation::kNative)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OtherProcessorsSmallContainer, model, X87Implementation::kModel)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvo
