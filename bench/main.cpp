#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "ExchangeFigures.h"
#include "PdfFigures.h"
#include "ProcessFigures.h"
#include "console/files/LineScan.h"

// morva_bench runs the benchmarks (Google Benchmark's own options apply);
// morva_bench --memory measures the real program's peak resident size and
// its start-up; morva_bench --startup the start-up alone; --pdf the PDF
// maker's memory; --exchange export and import beside iconv. With
// --no-avx2 the line scans take SSE2 steps even where the processor has AVX2.
int main(int argc, char** argv) {
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--memory") == 0) return morva::bench::RunMemoryFigures();
    if (std::strcmp(argv[i], "--startup") == 0) return morva::bench::RunStartupFigures();
    if (std::strcmp(argv[i], "--exchange") == 0) return morva::bench::RunExchangeFigures();
    if (std::strcmp(argv[i], "--pdf") == 0) return morva::bench::RunPdfFigures(argv[0]);
    if (std::strcmp(argv[i], "--pdf-child") == 0 && i + 2 < argc) {
      return morva::bench::RunPdfChild(argv[i + 1], argv[i + 2]);
    }
    if (std::strcmp(argv[i], "--no-avx2") == 0) {
      morva::linescan::LimitSteps(morva::linescan::Steps::Sse2);
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  const morva::linescan::Steps steps = morva::linescan::StepsInUse();
  std::fprintf(stderr, "morva_bench: line scans in %s steps\n",
               steps == morva::linescan::Steps::Avx2   ? "AVX2"
               : steps == morva::linescan::Steps::Sse2 ? "SSE2"
                                                       : "byte");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
