// The physics step of each level as the autopilot plays it, beside the same Bullet
// world stepped bare (bare_world.h). Every few seconds of the level its Bullet world is
// copied, and the game's step (the scripts' step calls, the vehicles, our bodies'
// layer over Bullet's step, the zone contacts; journal off) and the bare copy's step
// are run by turns from that same state, each timed; the level then plays on. Reports
// the median of each and their ratio: what our layer adds to the library.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "app/level_timing.h"
#include "bench/bare_world.h"
#include "bench/bench_game.h"
#include "game/frontend/LevelSlection.h"
#include "game/levels.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kFirstBlock = 120;  // frames: the level is under way
constexpr int kBlockEvery = 120;  // frames between two side-by-side runs
constexpr int kStepsABlock = 10;  // steps of each world in one run (the pilot is not at the wheel)
constexpr double kMaxSeconds = 300.0;

template <class F>
double microseconds_of(F&& f) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point t0 = Clock::now();
  f();
  return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

void PhysicsStep(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  for (auto _ : state) {
    bench::BenchGame game;
    game::LevelSlection::LevelNo = level;
    std::string error;
    if (!game.game().start(game.game().scenes().index_of("SampleScene"), error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    tb::World& world = game.world();
    app::Autopilot pilot;
    auto win_panel = [&] { return pilot.current() != nullptr && pilot.current()->win_panel_seconds >= 0.0; };
    std::vector<double> live;
    std::vector<double> bare;
    int bodies = 0;
    int wheels = 0;
    for (int frame = 0; frame < kMaxSeconds / kFrame && !win_panel(); ++frame) {
      world.begin_frame(kFrame);
      pilot.act(world);
      world.finish_frame();
      pilot.observe(world);
      if (frame < kFirstBlock || (frame - kFirstBlock) % kBlockEvery != 0 || win_panel()) continue;
      bench::BareWorld copy(world);
      bodies = std::max(bodies, copy.bodies());
      wheels = std::max(wheels, copy.wheels());
      const double step = world.physics_step();
      auto live_step = [&] { world.run_physics_step(step); };
      auto bare_step = [&] { copy.step(step); };
      // By turns, and each first as often, so that neither finds the caches warmer.
      for (int i = 0; i < kStepsABlock; ++i) {
        if (i % 2 == 0) {
          live.push_back(microseconds_of(live_step));
          bare.push_back(microseconds_of(bare_step));
        } else {
          bare.push_back(microseconds_of(bare_step));
          live.push_back(microseconds_of(live_step));
        }
      }
    }
    if (live.empty()) {
      state.SkipWithError("the level ended before a step was timed");
      return;
    }
    const double live_us = app::percentile(live, 50.0);
    const double bare_us = app::percentile(bare, 50.0);
    state.counters["live_us"] = live_us;
    state.counters["bare_us"] = bare_us;
    state.counters["live_x"] = live_us / bare_us;
    state.counters["steps"] = static_cast<double>(live.size());
    state.counters["bodies"] = bodies;
    state.counters["wheels"] = wheels;
  }
}
BENCHMARK(PhysicsStep)
    ->DenseRange(game::first_level, game::last_level)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace
