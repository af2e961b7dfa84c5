#pragma once
// Timing the game on this device: one level of the gameplay scene played by the
// autopilot from its load to its win panel, each frame timed on the wall clock.
// The clock only measures; the simulation never reads it.
#include <cstdint>
#include <string>
#include <vector>

#include "app/game_setup.h"

namespace app {

struct LevelTiming {
  std::int32_t level = -1;          ///< level index (game/levels.h)
  bool finished = false;            ///< the win panel was reached within the cap
  std::int32_t frames = 0;          ///< frames timed (from the level's start to its win panel)
  double median_us = 0.0;           ///< median frame cost, microseconds of wall time
  double p99_us = 0.0;              ///< 99th percentile frame cost
  double game_seconds = 0.0;        ///< game time the timed frames covered
  double wall_seconds = 0.0;        ///< wall time they took
  std::int64_t allocations = 0;     ///< heap allocations in the counted frames, if counted
  std::int32_t counted_frames = 0;  ///< timed frames after the level's first second
};

struct LevelTimingOptions {
  double max_game_seconds = 600.0;  ///< a level that takes longer counts as not finished
  /// Frames after the load in which the level is still starting (scripts started,
  /// the autopilot finding its buttons); played but not timed.
  std::int32_t start_frames = 2;
  /// Reads a process-wide allocation count, if the program has one; nullptr: not counted.
  std::int64_t (*allocations_so_far)() = nullptr;
  /// Allocations are counted from this many frames after the load on: a level may
  /// still size what it needs in its first second.
  std::int32_t settle_frames = 60;
};

/// Plays level_index (a level of game/levels.h) of the gameplay scene in game, which must be open with
/// the journal off for a fair figure. The frame samples are kept in a buffer sized
/// before timing starts.
LevelTiming time_level(Game& game, std::int32_t level_index, const LevelTimingOptions& options = {});

/// The p-th percentile (0 to 100) of samples, nearest rank; 0 for none. Sorts samples.
double percentile(std::vector<double>& samples, double p);

}  // namespace app
