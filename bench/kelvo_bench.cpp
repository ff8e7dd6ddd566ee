// kelvo encipher file to file on tmpfs, through the command's own entry point (parsing,
// planning, the shared key, the parallel runs, the temporary file and its rename), set against
// the bare x87 step measured in the same run: "times_bare" is the command's byte rate over the
// bare step's offset rate.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bare_x87_step.h"
#include "cli/kelvo_cli.h"
#include "platform/os/usable_cpus.h"

namespace kelvo {
namespace {

namespace fs = std::filesystem;

const fs::path kDirectory = "/dev/shm/kelvo-bench";

// Offsets per second of the bare step, measured once for about a quarter of a second.
double BareStepRate() {
  static const double rate = [] {
    X87Arithmetic::Real v = 0.5L;
    constexpr size_t kSteps = size_t{1} << 24;
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(BareX87Steps(v, kSteps));
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return static_cast<double>(kSteps) / took.count();
  }();
  return rate;
}

void WriteFile(const fs::path& path, size_t size, unsigned seed) {
  std::vector<char> block(size_t{1} << 20);
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 31 + seed);
  std::ofstream out(path, std::ios::binary);
  for (size_t written = 0; written < size; written += block.size()) {
    out.write(block.data(), static_cast<std::streamsize>(std::min(block.size(), size - written)));
  }
}

int Kelvo(std::vector<std::string> args) {
  args.insert(args.begin(), "kelvo");
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  std::ostringstream out, err;
  return RunKelvo(static_cast<int>(argv.size()), argv.data(), out, err);
}

void Prepare() {
  fs::create_directories(kDirectory);
  std::ofstream(kDirectory / "pw") << "Kelvo\n";
}

void Report(benchmark::State& state, size_t bytes) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.counters["times_bare"] = benchmark::Counter(static_cast<double>(bytes) / BareStepRate(),
                                                    benchmark::Counter::kIsIterationInvariantRate);
}

// Enciphers `input` into `output` once per iteration, removing the output untimed. `x87` names
// the x87 arithmetic (native or model), so no run inherits another's choice; `environment` is
// x87 or soft.
void EncipherRepeatedly(benchmark::State& state, const fs::path& input, const fs::path& output,
                        const char* x87, const char* environment) {
  for (auto _ : state) {
    if (Kelvo({"--x87", x87, "encipher", "--env", environment, "--password-file",
               (kDirectory / "pw").string(), input.string(), "-o", output.string()}) != 0) {
      state.SkipWithError("kelvo encipher failed");
    }
    state.PauseTiming();  // freeing the output's pages is no part of enciphering
    fs::remove(output);
    state.ResumeTiming();
  }
}

void BM_KelvoEncipherOneFile(benchmark::State& state, const char* x87) {
  const size_t size = static_cast<size_t>(state.range(0));
  BareStepRate();
  Prepare();
  const fs::path input = kDirectory / "big.dat";
  WriteFile(input, size, 7);
  EncipherRepeatedly(state, input, kDirectory / "big.klv", x87, "x87");
  Report(state, size);
  fs::remove_all(kDirectory);
}
BENCHMARK_CAPTURE(BM_KelvoEncipherOneFile, native, "native")
    ->Arg(int64_t{16} << 20)
    ->Arg(int64_t{256} << 20)
    ->Arg(int64_t{1} << 30)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
// The software model against the same native bare step.
BENCHMARK_CAPTURE(BM_KelvoEncipherOneFile, model, "model")
    ->Arg(int64_t{16} << 20)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// A fresh key each time: what a one-byte file costs is the key and its first offsets.
void BM_KelvoEncipherOneByte(benchmark::State& state, const char* x87, const char* environment) {
  Prepare();
  const fs::path input = kDirectory / "one.dat";
  WriteFile(input, 1, 7);
  EncipherRepeatedly(state, input, kDirectory / "one.klv", x87, environment);
  fs::remove_all(kDirectory);
}
BENCHMARK_CAPTURE(BM_KelvoEncipherOneByte, x87, "native", "x87")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_KelvoEncipherOneByte, model, "model", "x87")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_KelvoEncipherOneByte, soft, "native", "soft")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_KelvoEncipherManyFiles(benchmark::State& state) {
  const size_t files = static_cast<size_t>(state.range(0));
  const size_t size = static_cast<size_t>(state.range(1));
  BareStepRate();
  Prepare();
  std::vector<std::string> args = {"--x87", "native", "encipher", "--password-file",
                                   (kDirectory / "pw").string()};
  for (size_t i = 0; i < files; ++i) {
    const fs::path input = kDirectory / ("file" + std::to_string(i) + ".dat");
    WriteFile(input, size, static_cast<unsigned>(i));
    args.push_back(input.string());
  }
  for (auto _ : state) {
    if (Kelvo(args) != 0) state.SkipWithError("kelvo encipher failed");
    state.PauseTiming();
    for (size_t i = 0; i < files; ++i) {
      fs::remove(kDirectory / ("file" + std::to_string(i) + ".dat.klv"));
    }
    state.ResumeTiming();
  }
  Report(state, files * size);
  state.counters["jobs"] = static_cast<double>(UsableCpus());
  fs::remove_all(kDirectory);
}
BENCHMARK(BM_KelvoEncipherManyFiles)
    ->Args({64, int64_t{8} << 20})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

}  // namespace
}  // namespace kelvo
