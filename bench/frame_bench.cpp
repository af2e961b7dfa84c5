// One frame of the gameplay scene while the autopilot plays a level, from its first
// frame to its win panel: engine, scripts, zones, sequences and motion, journal off.
// Each repetition plays the level once and reports the median and 99th percentile of
// its frames and the heap allocations once the level has run for a second:
// ours through operator new and Bullet's through its own allocator.
#include <benchmark/benchmark.h>

#include "app/level_timing.h"
#include "bench/allocations.h"
#include "bench/bench_game.h"
#include "bench/grown_content.h"
#include "engine/physics/physics_system.h"
#include "game/levels.h"

namespace {

std::int64_t heap_blocks_so_far() { return bench::allocations_so_far() + tb::bullet_allocations(); }

void play_level(benchmark::State& state, const std::string& content, int level) {
  app::LevelTimingOptions options;
  options.allocations_so_far = &heap_blocks_so_far;
  for (auto _ : state) {
    state.PauseTiming();
    bench::BenchGame game(content);
    state.ResumeTiming();
    const app::LevelTiming t = app::time_level(game.game(), level, options);
    state.PauseTiming();
    if (!t.finished) state.SkipWithError("the level was not finished");
    state.counters["frames"] = t.frames;
    state.counters["allocs_after_1s"] = static_cast<double>(t.allocations);
    state.counters["median_us"] = t.median_us;
    state.counters["p99_us"] = t.p99_us;
    state.ResumeTiming();
  }
}

void Frame(benchmark::State& state) { play_level(state, {}, static_cast<int>(state.range(0))); }
BENCHMARK(Frame)
    ->DenseRange(game::first_level, game::last_level)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// The frame as the scene grows, on one level: as authored, with the ten level groups
// each copied ten times (hidden), and with ten times the level's zones. The three are
// played in turn within each repetition, so that drift of the machine (clock speed,
// other work) falls on all three alike; the ratios are taken per repetition.
constexpr int kGrowthLevel = 2;

double median_frame(const std::string& content) {
  bench::BenchGame game(content);
  return app::time_level(game.game(), kGrowthLevel).median_us;
}

void FrameGrowth(benchmark::State& state) {
  std::string error;
  const std::string copied = bench::content_with_copied_levels(TRAILBOUND_CONTENT_DIR, 10, error);
  const std::string zones =
      copied.empty() ? std::string() : bench::content_with_more_zones(TRAILBOUND_CONTENT_DIR, kGrowthLevel, 10, error);
  if (copied.empty() || zones.empty()) {
    state.SkipWithError(error.c_str());
    bench::remove_content(copied);
    return;
  }
  for (auto _ : state) {
    const double base = median_frame({});
    const double with_copies = median_frame(copied);
    const double with_zones = median_frame(zones);
    state.counters["baseline_us"] = base;
    state.counters["copied_levels_us"] = with_copies;
    state.counters["more_zones_us"] = with_zones;
    state.counters["copied_levels_x"] = with_copies / base;
    state.counters["more_zones_x"] = with_zones / base;
  }
  bench::remove_content(copied);
  bench::remove_content(zones);
}
BENCHMARK(FrameGrowth)->Iterations(1)->Repetitions(7)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

}  // namespace
