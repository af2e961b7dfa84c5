/*
 * Plays one level with the autopilot at a fixed 60 frames per game second and measures what each
 * frame costs in wall time. time_level starts the scene, runs a few untimed frames, then collects
 * samples until the win panel or the cap, and percentile reduces them to the median and the 99th
 * percentile.
 */
#include "app/level_timing.h"

#include <algorithm>
#include <chrono>

#include "app/autopilot.h"
#include "game/frontend/LevelSlection.h"

namespace app {

double percentile(std::vector<double>& samples, double p) {
  if (samples.empty()) return 0.0;
  std::sort(samples.begin(), samples.end());
  // Rounds to the nearest index: four samples at p = 50 give rank 1.5, so index 2, the third
  // smallest.
  const double rank = p / 100.0 * static_cast<double>(samples.size() - 1);
  const auto at = static_cast<std::size_t>(rank + 0.5);
  return samples[std::min(at, samples.size() - 1)];
}

LevelTiming time_level(Game& game, std::int32_t level_index, const LevelTimingOptions& options) {
  using Clock = std::chrono::steady_clock;
  constexpr double frame_time = 1.0 / 60.0;
  LevelTiming t;
  t.level = level_index;
  game::LevelSlection::LevelNo = level_index;
  std::string error;
  // If the scene cannot be started, the result has only its level set and finished stays false.
  if (!game.start(game.scenes().index_of("SampleScene"), error)) return t;

  tb::World& world = game.world();
  Autopilot pilot;
  auto frame = [&] {
    world.begin_frame(frame_time);
    pilot.act(world);
    world.finish_frame();
    pilot.observe(world);
  };
  auto win_panel = [&] {
    const LevelReport* r = pilot.current();
    return r != nullptr && r->win_panel_seconds >= 0.0;
  };
  for (std::int32_t i = 0; i < options.start_frames; ++i) frame();

  // Bounds the loop and sizes the buffer, so push_back never reallocates inside the timed loop.
  const auto cap = static_cast<std::size_t>(options.max_game_seconds / frame_time) + 1;
  std::vector<double> samples;
  samples.reserve(cap);
  const double game_start = world.time().scene_time;
  auto allocations = [&] { return options.allocations_so_far ? options.allocations_so_far() : 0; };
  // settle_frames counts from the load, samples only from the first timed frame. With the defaults
  // 60 - 2 = 58, so 300 timed frames give 242 counted ones.
  const auto settled = static_cast<std::size_t>(std::max(options.settle_frames - options.start_frames, 0));
  std::int64_t allocations_before = allocations();
  const Clock::time_point wall_start = Clock::now();
  while (!win_panel() && samples.size() < cap) {
    if (samples.size() == settled) allocations_before = allocations();
    const Clock::time_point t0 = Clock::now();
    frame();
    samples.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
  }
  t.wall_seconds = std::chrono::duration<double>(Clock::now() - wall_start).count();
  if (samples.size() > settled) {
    t.allocations = allocations() - allocations_before;
    t.counted_frames = static_cast<std::int32_t>(samples.size() - settled);
  }
  t.game_seconds = world.time().scene_time - game_start;
  t.finished = win_panel();
  t.frames = static_cast<std::int32_t>(samples.size());
  t.median_us = percentile(samples, 50.0);
  t.p99_us = percentile(samples, 99.0);
  return t;
}

}  // namespace app
