#pragma once
// A ghost: the jeep of a level's best run as poses at a fixed rate, recorded while the
// run is driven and played back in a later run of the level, run time against run
// time. A few kilobytes a level when stored.
//
// Stored form (little-endian):
//   "TBG1"            magic and version
//   u8  level         level index (game/levels.h)
//   u16 interval      milliseconds between poses
//   u64 content       hash of the content the run was driven on
//   u32 run_ms        the run's time
//   u32 count         poses that follow
//   poses             per pose, zigzag varints of the change from the pose before (the
//                     first from zero): position in centimetres x, y, z, then the
//                     rotation's x, y, z, w in 1/32767
//   u32 check         FNV-1a 32 of every byte before it
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace game {

struct GhostPose {
  tb::Vec3 position{0.0f};
  tb::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

class GhostTrack {
 public:
  /// Seconds of run time between poses.
  static constexpr double interval = 0.2;
  /// Ten minutes of poses: a run that takes longer keeps only its first ten minutes.
  static constexpr std::size_t max_poses = 3000;

  /// Empties the track and reserves room for max_poses, so recording allocates nothing.
  void reset();
  /// Recording. The run starts in pose start (run time 0); then, each frame, the
  /// jeep's pose at run time t: the poses due at the interval's multiples up to t are
  /// added, each between the last frame's pose and this one.
  void begin(const GhostPose& start);
  void advance(double t, const GhostPose& pose);

  std::size_t size() const { return poses_.size(); }
  bool empty() const { return poses_.empty(); }
  const std::vector<GhostPose>& poses() const { return poses_; }
  /// Run time of the last pose.
  double duration() const { return poses_.empty() ? 0.0 : static_cast<double>(poses_.size() - 1) * interval; }
  /// Playback: the pose at run time t, between the poses around it; the first before
  /// the start, the last after the end. Allocates nothing.
  GhostPose at(double t) const;

  /// The stored form of this track for the run of level (run_ms long) on content.
  /// out is cleared first; it allocates only while out grows.
  void encode(std::int32_t level, std::uint64_t content, std::int32_t run_ms, std::string& out) const;
  /// Reads a stored track meant for level on content into this one. False, with
  /// error saying what is wrong in a few words ("truncated", "made with other
  /// content"), when bytes are no such track; the track is then empty.
  bool decode(std::string_view bytes, std::int32_t level, std::uint64_t content, std::int32_t& run_ms,
              std::string& error);

 private:
  std::vector<GhostPose> poses_;
  // Recording: the last frame's run time and pose.
  double last_t_ = 0.0;
  GhostPose last_;
};

}  // namespace game
