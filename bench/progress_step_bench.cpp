// kelvopro's progress step, called after every payload byte of a run: the bar's cells and the
// keyboard watched by the clock, on the headless screen with no key waiting. Set it beside
// BM_EncipherByte, the cipher's own cost per byte.

#include <benchmark/benchmark.h>

#include "fullscreen/cipher_app.h"
#include "platform/console/headless_console.h"

namespace kelvo {
namespace {

void BM_ProgressStep(benchmark::State& state) {
  constexpr int64_t kRunLength = int64_t{1} << 24;
  MemoryDisplay display;
  ScriptedInput input;
  TCipherApp app(display, input, {}, BlockBuffer(new uint8_t[kBlockBufferSize]),
                 BlockBuffer(new uint8_t[kBlockBufferSize]));
  for (auto _ : state) {
    RunProgress& progress = app.progress();
    progress.Start(35, 14, kRunLength);
    for (progress.ProgressCount = 1; progress.ProgressCount <= kRunLength; ++progress.ProgressCount)
      app.ProgressStep();
    benchmark::DoNotOptimize(progress.AbortFlag);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kRunLength);
}
BENCHMARK(BM_ProgressStep)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvo
