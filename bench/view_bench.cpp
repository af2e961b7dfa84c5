// The page's view of a frame (app/web/scene_view.h), written after every frame of a
// level that the autopilot plays from its start to its win panel: its cost apart from
// the frame's, the heap allocations it makes once the level runs, and how its cost
// changes when the gameplay scene holds ten times its levels, hidden.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/autopilot.h"
#include "app/level_timing.h"
#include "app/web/scene_view.h"
#include "bench/allocations.h"
#include "bench/bench_game.h"
#include "bench/grown_content.h"
#include "game/levels.h"

namespace {

struct ViewTiming {
  bool finished = false;
  int frames = 0;
  double median_us = 0.0;
  double p99_us = 0.0;
  double allocations_per_frame = 0.0;
  double bytes = 0.0;  // the longest view written, bytes
};

ViewTiming time_view(const std::string& content, int level) {
  using Clock = std::chrono::steady_clock;
  constexpr int max_frames = 600 * 60;
  // The first frames start the level (scripts, the autopilot finding its buttons) and
  // grow the view's buffers: written, not timed.
  constexpr int start_frames = 2;
  bench::BenchGame game(content);
  game.start_level(level);
  tb::World& world = game.world();
  app::Autopilot pilot;
  web::SceneView view;
  std::vector<double> samples;
  samples.reserve(max_frames);
  ViewTiming t;
  std::int64_t allocations = 0;
  for (int i = 0; i < max_frames; ++i) {
    world.begin_frame(1.0 / 60.0);
    pilot.act(world);
    world.finish_frame();
    pilot.observe(world);
    const std::int64_t before = bench::allocations_so_far();
    const Clock::time_point t0 = Clock::now();
    const std::string& text = view.write(world, 1);
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    if (i < start_frames) continue;
    allocations += bench::allocations_so_far() - before;
    samples.push_back(us);
    t.bytes = std::max(t.bytes, static_cast<double>(text.size()));
    const app::LevelReport* r = pilot.current();
    if (r != nullptr && r->win_panel_seconds >= 0.0) {
      t.finished = true;
      break;
    }
  }
  t.frames = static_cast<int>(samples.size());
  t.allocations_per_frame = static_cast<double>(allocations) / std::max(t.frames, 1);
  t.median_us = app::percentile(samples, 50.0);
  t.p99_us = app::percentile(samples, 99.0);
  return t;
}

void View(benchmark::State& state) {
  for (auto _ : state) {
    const ViewTiming t = time_view({}, static_cast<int>(state.range(0)));
    if (!t.finished) state.SkipWithError("the level was not finished");
    state.counters["frames"] = t.frames;
    state.counters["median_us"] = t.median_us;
    state.counters["p99_us"] = t.p99_us;
    state.counters["allocs_per_frame"] = t.allocations_per_frame;
    state.counters["view_kb"] = t.bytes / 1024.0;
  }
}
BENCHMARK(View)
    ->DenseRange(game::first_level, game::last_level)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// The view on one level, as authored and with every level group copied ten times
// (hidden): played in turn within each repetition, the ratio taken per repetition.
void ViewGrowth(benchmark::State& state) {
  constexpr int level = 2;
  std::string error;
  const std::string copied = bench::content_with_copied_levels(TRAILBOUND_CONTENT_DIR, 10, error);
  if (copied.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    const double base = time_view({}, level).median_us;
    const double with_copies = time_view(copied, level).median_us;
    state.counters["baseline_us"] = base;
    state.counters["copied_levels_us"] = with_copies;
    state.counters["copied_levels_x"] = with_copies / base;
  }
  bench::remove_content(copied);
}
BENCHMARK(ViewGrowth)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

}  // namespace
