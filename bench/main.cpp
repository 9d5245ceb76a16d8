#include <benchmark/benchmark.h>

#include <cstring>

#include "ProcessFigures.h"

// morva_bench runs the benchmarks (Google Benchmark's own options apply);
// morva_bench --memory measures the real program's peak resident size and
// its start-up; morva_bench --startup the start-up alone.
int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--memory") == 0) return morva::bench::RunMemoryFigures();
    if (std::strcmp(argv[i], "--startup") == 0) return morva::bench::RunStartupFigures();
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
