// One frame of the gameplay scene while the autopilot plays a level, from its first
// frame to its win panel: engine, scripts, zones, sequences and motion, journal off.
// Each repetition plays the level once and reports the median and 99th percentile of
// its frames and the heap allocations a frame once the level runs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "bench/allocations.h"
#include "bench/bench_game.h"
#include "bench/grown_content.h"

namespace {

using Clock = std::chrono::steady_clock;

// Frames a level may take at most, opening and closing scene included.
constexpr int kMaxFrames = 60 * 300;
// Frames after the level's load in which the level is still starting (scripts
// started, the autopilot finding its buttons); not counted as running.
constexpr int kStartFrames = 2;

void play_level(benchmark::State& state, const std::string& content, int level) {
  for (auto _ : state) {
    state.PauseTiming();
    bench::BenchGame game(content);
    game.start_level(level);
    bench::FrameTimes times(kMaxFrames);
    for (int i = 0; i < kStartFrames; ++i) game.frame();
    state.ResumeTiming();

    const std::int64_t allocations_before = bench::allocations_so_far();
    int frames = 0;
    while (!game.win_panel_shown() && frames < kMaxFrames) {
      const Clock::time_point t0 = Clock::now();
      game.frame();
      times.add(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
      ++frames;
    }
    const std::int64_t allocations = bench::allocations_so_far() - allocations_before;

    state.PauseTiming();
    if (!game.win_panel_shown()) state.SkipWithError("the level was not finished");
    state.counters["frames"] = frames;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / std::max(frames, 1);
    state.counters["median_us"] = times.percentile(50.0);
    state.counters["p99_us"] = times.percentile(99.0);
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
