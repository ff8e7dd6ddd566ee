/*
 * Keeps one process-wide thread count in an atomic, readable from any thread.
 */
#include "cipher/worker_threads.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace kelvo {
namespace {

std::atomic<unsigned> set_threads{0};  // 0: never set

}  // namespace

void SetWorkerThreads(unsigned threads) { set_threads.store(std::max(1u, threads)); }

unsigned WorkerThreads() {
  const unsigned threads = set_threads.load();
  // hardware_concurrency() may return 0 when unknown, hence the floor.
  return threads != 0 ? threads : std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace kelvo
