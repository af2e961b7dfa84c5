// The benchmark program: runs every benchmark, then prints each budget next to the
// figure reached and exits 1 if any budget is missed.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/budgets.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  bench::CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return bench::print_budgets(reporter.rows()) ? 0 : 1;
}
