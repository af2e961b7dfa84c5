// What the ruts cost a frame: the third level (the longest mud) played by the autopilot
// with its ground taking ruts and with none, in turn within each repetition so that the
// machine's drift falls on both alike; the ratios are taken per repetition.
#include <benchmark/benchmark.h>

#include "app/level_timing.h"
#include "bench/bench_game.h"
#include "bench/grown_content.h"

namespace {

constexpr int kRutLevel = 2;

app::LevelTiming play(const std::string& content) {
  bench::BenchGame game(content);
  return app::time_level(game.game(), kRutLevel);
}

void RutFrame(benchmark::State& state) {
  std::string error;
  const std::string firm = bench::content_without_ruts(TRAILBOUND_CONTENT_DIR, error);
  if (firm.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    const app::LevelTiming dug = play({});
    const app::LevelTiming none = play(firm);
    if (!dug.finished || !none.finished) state.SkipWithError("the level was not finished");
    state.counters["median_us"] = dug.median_us;
    state.counters["p99_us"] = dug.p99_us;
    state.counters["firm_median_us"] = none.median_us;
    state.counters["firm_p99_us"] = none.p99_us;
    state.counters["median_x"] = dug.median_us / none.median_us;
    state.counters["p99_x"] = dug.p99_us / none.p99_us;
  }
  bench::remove_content(firm);
}
BENCHMARK(RutFrame)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

}  // namespace
