#pragma once
// Frame times add up in binary fractions: 60 frames of 1/60 s may fall a hair short
// of 1 s. Every test of whether a time has come (waits, tweens, directed scenes, clip
// ends, particle and trail ages, physics steps, input lines) allows for that with this
// one slack: ten microseconds, far below a frame and far above the rounding of any sum
// of frame times, the float ages of particles and trails included.

namespace tb {

inline constexpr double time_slack = 1e-5;

/// True once elapsed has reached due, allowing for the rounding of summed frame times.
constexpr bool time_reached(double elapsed, double due) { return elapsed + time_slack >= due; }

}  // namespace tb
