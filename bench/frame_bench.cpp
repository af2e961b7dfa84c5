// One frame of the gameplay scene while the autopilot plays a level, from its first
// frame to its win panel: engine, scripts, zones, sequences and motion, journal off.
// Each repetition plays the level once and reports the median and 99th percentile of
// its frames and the heap allocations a frame once the level runs.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "app/level_timing.h"
#include "bench/allocations.h"
#include "bench/bench_game.h"
#include "bench/grown_content.h"

namespace {

void play_level(benchmark::State& state, const std::string& content, int level) {
  app::LevelTimingOptions options;
  options.allocations_so_far = &bench::allocations_so_far;
  for (auto _ : state) {
    state.PauseTiming();
    bench::BenchGame game(content);
    state.ResumeTiming();
    const app::LevelTiming t = app::time_level(game.game(), level, options);
    state.PauseTiming();
    if (!t.finished) state.SkipWithError("the level was not finished");
    state.counters["frames"] = t.frames;
    state.counters["allocs_per_frame"] = static_cast<double>(t.allocations) / std::max(t.frames, 1);
    state.counters["median_us"] = t.median_us;
    state.counters["p99_us"] = t.p99_us;
    state.ResumeTiming();
  }
}

void Frame(benchmark::State& state) { play_level(state, {}, static_cast<int>(state.range(0))); }
BENCHMARK(Frame)->DenseRange(0, 9)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

// The frame as the scene grows, on one level: its baseline, the ten level groups each
// copied ten times (hidden), and the level with ten times its zones.
constexpr int kGrowthLevel = 2;

void FrameBaseline(benchmark::State& state) { play_level(state, {}, kGrowthLevel); }
BENCHMARK(FrameBaseline)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

void with_content(benchmark::State& state, std::string (*make)(std::string&)) {
  std::string error;
  const std::string folder = make(error);
  if (folder.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  play_level(state, folder, kGrowthLevel);
  bench::remove_content(folder);
}

void FrameCopiedLevels(benchmark::State& state) {
  with_content(state, [](std::string& e) { return bench::content_with_copied_levels(TRAILBOUND_CONTENT_DIR, 10, e); });
}
BENCHMARK(FrameCopiedLevels)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

void FrameMoreZones(benchmark::State& state) {
  with_content(state, [](std::string& e) {
    return bench::content_with_more_zones(TRAILBOUND_CONTENT_DIR, kGrowthLevel, 10, e);
  });
}
BENCHMARK(FrameMoreZones)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

}  // namespace
