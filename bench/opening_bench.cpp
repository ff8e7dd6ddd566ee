// What opening a small x87 container costs: by the key it was written with, by a key the
// search finds (another processor's last bits), and refused (a wrong password tries every
// key). Each iteration schedules its key afresh, as a program run does.

#include <benchmark/benchmark.h>

#include "cipher/x87/x87_choice.h"
#include "container/container_opening.h"
#include "container/container_stream.h"
#include "platform/os/memory_stream.h"
#include "tests/container/other_processor_container.h"

namespace kelvo {
namespace {

// A password of `length` letters, the same for every run.
std::string Letters(size_t length) {
  std::string password(length, ' ');
  uint32_t state = 7;
  for (char& c : password) {
    state = state * 1103515245 + 12345;
    c = static_cast<char>('a' + (state >> 16) % 26);
  }
  return password;
}

void Open(benchmark::State& state, X87Implementation x87, const std::vector<uint8_t>& container,
          const std::string& password, bool right_password) {
  if (x87 == X87Implementation::kNative && !NativeX87Available()) {
    state.SkipWithError("no x87 here");
    return;
  }
  UseX87(x87);
  const ContainerRereader reread = [&container] {
    return std::make_unique<MemorySource>(container);
  };
  const PlainHeader header = *ParsePlainHeader(
      std::span(container.data(), std::min(container.size(), layout::kPlainHeaderLength)));
  const std::span<const uint8_t> check_bytes(container.data() + layout::kPlainHeaderLength,
                                             header.CheckBytesLength());
  for (auto _ : state) {
    const auto key = CipherKey::Schedule(ArithmeticEnvironment::kX87, testing::Bytes(password));
    const OpenedContainerKey opened = OpenWithPassword(*key, header, check_bytes, reread);
    if (opened.reader.verdict().password_ok != right_password) state.SkipWithError("wrong verdict");
  }
  UseX87(NativeX87Available() ? X87Implementation::kNative : X87Implementation::kModel);
}

std::vector<uint8_t> WrittenContainer(const std::string& password) {
  const auto key = CipherKey::Schedule(ArithmeticEnvironment::kX87, testing::Bytes(password));
  return testing::WriteWithKey(*key, false, "A.TXT", testing::AllByteValues(1024));
}

// The key it was written with: the first one tried.
void BM_OpenByTheWrittenKey(benchmark::State& state, X87Implementation x87) {
  const std::string password = Letters(static_cast<size_t>(state.range(0)));
  Open(state, x87, WrittenContainer(password), password, true);
}

// A hard case: only the search finds its key.
void BM_OpenAnotherProcessorsContainer(benchmark::State& state, X87Implementation x87) {
  const testing::HardLastBitsCase& hard =
      testing::HardLastBitsCases()[static_cast<size_t>(state.range(0))];
  Open(state, x87, testing::HardCaseContainer(hard, testing::AllByteValues(1024)), hard.password,
       true);
  state.SetLabel(std::to_string(hard.password.size()) + "-byte password");
}

void BM_RefuseAWrongPassword(benchmark::State& state, X87Implementation x87) {
  const std::string password = Letters(static_cast<size_t>(state.range(0)));
  std::string wrong = password;
  wrong.back() = wrong.back() == 'z' ? 'y' : 'z';
  Open(state, x87, WrittenContainer(password), wrong, false);
}

BENCHMARK_CAPTURE(BM_OpenByTheWrittenKey, native, X87Implementation::kNative)
    ->Arg(10)
    ->Arg(20)
    ->Arg(255)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenByTheWrittenKey, model, X87Implementation::kModel)
    ->Arg(10)
    ->Arg(20)
    ->Arg(255)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenAnotherProcessorsContainer, native, X87Implementation::kNative)
    ->Arg(0)
    ->Arg(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenAnotherProcessorsContainer, model, X87Implementation::kModel)
    ->Arg(0)
    ->Arg(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RefuseAWrongPassword, native, X87Implementation::kNative)
    ->Arg(10)
    ->Arg(20)
    ->Arg(255)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RefuseAWrongPassword, model, X87Implementation::kModel)
    ->Arg(10)
    ->Arg(20)
    ->Arg(255)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvo
