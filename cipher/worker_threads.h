#pragma once
// How many threads the engine runs at once for one piece of work. The engine cannot ask the
// system which CPUs the process may use, so the programs tell it; until then the machine's.

namespace kelvo {

// 0 counts as 1.
void SetWorkerThreads(unsigned threads);

// At least 1.
unsigned WorkerThreads();

}  // namespace kelvo
