#include "engine/Log.h"

#include <benchmark/benchmark.h>

// How much a captured log line costs; the game logs on every pickup and hit.
static void BM_LogToCapture(benchmark::State& state) {
    engine::LogCapture capture;
    for (auto _ : state) {
        engine::Log("ENEMY HIT");
        if (capture.Lines().size() > 4096) capture.Clear();
    }
}
BENCHMARK(BM_LogToCapture);
