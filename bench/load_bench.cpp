// Loading the gameplay scene from its files: reading and checking the JSON of all ten
// level groups, building the objects and creating their scripts.
#include <benchmark/benchmark.h>

#include "bench/bench_game.h"

namespace {

void SampleSceneLoad(benchmark::State& state) {
  bench::BenchGame game;
  for (auto _ : state) game.start_level(0);
}
BENCHMARK(SampleSceneLoad)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
