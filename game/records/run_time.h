#pragma once
// A run's time as the player reads it: on the win panel against the best, and as the
// best on the level panel. Times in milliseconds.
#include <cstdint>
#include <string>

namespace game {

/// "44.6 s": tenths of a second, rounded.
std::string seconds_text(std::int32_t ms);

/// The win panel's line for a run of run_ms against the best before it (0 or below:
/// none yet): "Time 44.6 s (new best)", "Time 43.4 s (-1.2 s, new best)",
/// "Time 47.0 s (+2.4 s; best 44.6 s)". A difference under a tenth shows hundredths
/// ("-0.03 s"); a run as fast as the best is no new best.
std::string win_line(std::int32_t run_ms, std::int32_t previous_best_ms);

/// The level panel's line for a stored best: "Best 44.6 s", or "" for none.
std::string best_line(std::int32_t best_ms);

}  // namespace game
