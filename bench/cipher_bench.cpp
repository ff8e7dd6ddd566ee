// Throughput of the cipher: the bare x87 generator step as the limit figure, EncipherByte
// stepping for every byte, the block kernels, and whole containers with the offsets replayed.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bare_x87_step.h"
#include "cipher/cipher_engine.h"
#include "cipher/key_schedule.h"
#include "cipher/replay/offset_stream.h"
#include "cipher/six_byte/software_arithmetic.h"
#include "cipher/substitution.h"
#include "cipher/x87/x87_arithmetic.h"
#include "cipher/x87/x87_model_arithmetic.h"
#include "container/container_reader.h"
#include "container/container_writer.h"

namespace kelvo {
namespace {

constexpr std::string_view kPassword = "Kelvo";
constexpr size_t kBufferSize = size_t{1} << 16;

std::span<const uint8_t> PasswordBytes() {
  return {reinterpret_cast<const uint8_t*>(kPassword.data()), kPassword.size()};
}

void BM_BareX87Step(benchmark::State& state) {
  X87Arithmetic::Real v = 0.5L;
  for (auto _ : state) benchmark::DoNotOptimize(BareX87Steps(v, kBufferSize));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBufferSize));
}
BENCHMARK(BM_BareX87Step);

// A fresh x87 recording read through one stream, within the tail of "Kelvo" (no replay): the
// recording's own cost per offset, next to BM_BareX87Step.
void BM_X87Recording(benchmark::State& state) {
  CipherState<X87Arithmetic> cipher;
  KeySchedule(cipher, PasswordBytes());
  constexpr size_t kOffsets = size_t{16} << 20;
  for (auto _ : state) {
    auto recording = std::make_shared<OffsetRecording<X87Arithmetic>>(cipher.OffsetStart);
    OffsetStream<X87Arithmetic> stream(recording);
    for (size_t read = 0; read < kOffsets;) read += stream.Take(kOffsets - read).size();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kOffsets));
}
BENCHMARK(BM_X87Recording)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// Each block kernel this processor runs, enciphering in place as the stream passes do, on a
// buffer that stays in the core's cache.
void BM_BlockKernel(benchmark::State& state, BlockKernels kernels) {
  CipherState<SoftwareArithmetic> cipher;
  KeySchedule(cipher, PasswordBytes());
  std::vector<uint8_t> bytes(kBufferSize), offsets(kBufferSize);
  for (size_t i = 0; i < kBufferSize; ++i) {
    bytes[i] = static_cast<uint8_t>(i * 31 + (i >> 8));
    offsets[i] = static_cast<uint8_t>(i * 7 + (i >> 9));
  }
  uint32_t sum = 0;
  for (auto _ : state) {
    sum = kernels.encipher(cipher.table.data(), bytes.data(), offsets.data(), bytes.data(),
                           bytes.size(), sum);
    benchmark::DoNotOptimize(bytes.data());
  }
  benchmark::DoNotOptimize(sum);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBufferSize));
}
const bool kBlockKernelsRegistered = [] {
  for (const BlockKernels& kernels : UsableBlockKernels()) {
    benchmark::RegisterBenchmark((std::string("BM_BlockKernel/") + kernels.name).c_str(),
                                 BM_BlockKernel, kernels);
  }
  return true;
}();

template <class Arithmetic>
void BM_EncipherBuffer(benchmark::State& state) {
  CipherState<Arithmetic> cipher;
  KeySchedule(cipher, PasswordBytes());
  std::vector<uint8_t> plain(kBufferSize, 0x5A), enciphered(kBufferSize);
  for (auto _ : state) {
    EncipherBuffer(cipher, plain, enciphered);
    benchmark::DoNotOptimize(enciphered.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBufferSize));
}
BENCHMARK(BM_EncipherBuffer<X87Arithmetic>)->Name("BM_EncipherByte/x87");
BENCHMARK(BM_EncipherBuffer<X87ModelArithmetic>)->Name("BM_EncipherByte/x87model");
BENCHMARK(BM_EncipherBuffer<SoftwareArithmetic>)->Name("BM_EncipherByte/soft");

// A container written and read back through memory, each direction with a freshly scheduled
// key, so each pays for finding the cycle as a first run does.
void BM_ContainerRoundTrip(benchmark::State& state, ArithmeticEnvironment environment) {
  const size_t size = static_cast<size_t>(state.range(0));
  std::vector<uint8_t> plain(size), cipher(size), deciphered(size);
  for (size_t i = 0; i < size; ++i) plain[i] = static_cast<uint8_t>(i * 31 + (i >> 12));
  const StoredNameField name = MakeStoredName("BENCH.DAT");
  uint64_t recorded = 0;
  for (auto _ : state) {
    std::vector<uint8_t> header, trailer;
    {
      const std::optional<CipherKey> write_key = CipherKey::Schedule(environment, PasswordBytes());
      ContainerWriter writer(*write_key, false, name);
      header = writer.Header();
      writer.Encipher(plain, cipher);
      trailer = writer.Trailer();
    }

    const std::optional<CipherKey> read_key = CipherKey::Schedule(environment, PasswordBytes());
    const PlainHeader plain_header =
        *ParsePlainHeader(std::span(header).first(layout::kPlainHeaderLength));
    ContainerReader reader(*read_key, plain_header);
    reader.CheckPassword(std::span(header).subspan(layout::kPlainHeaderLength));
    reader.Decipher(cipher, deciphered);
    if (!reader.CheckSum(trailer) || deciphered != plain) state.SkipWithError("round trip failed");
    const OffsetCycle cycle = read_key->KnownCycle();
    recorded = cycle.period != 0 ? cycle.start + cycle.period : size;
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size * 2));
  state.counters["recorded_MiB"] = static_cast<double>(recorded) / (1 << 20);
}

void ContainerSizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(int64_t{1} << 20)->Arg(int64_t{256} << 20)->Arg(int64_t{1} << 30);
  benchmark->Unit(benchmark::kMillisecond)->Iterations(1);
}
BENCHMARK_CAPTURE(BM_ContainerRoundTrip, x87, ArithmeticEnvironment::kX87)->Apply(ContainerSizes);
BENCHMARK_CAPTURE(BM_ContainerRoundTrip, soft, ArithmeticEnvironment::kSoftware)
    ->Apply(ContainerSizes);

}  // namespace
}  // namespace kelvo

BENCHMARK_MAIN();
