// The benchmark binary: the Google Benchmark suite, or with --report the frame report
// (FrameReport.h), whose figures are meant to be compared from one change to the next.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/FrameReport.h"

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--report")
        return bench::RunFrameReport(std::vector<std::string>(argv + 2, argv + argc));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
