#pragma once
// Keyframed moves of one object in a directed scene: local position and rotation at
// given times, straight lines between them.
//
// Authored as a list: the object's path (from the scene root, or "./..." from the
// directed scene's own object), then its keyframes, each [time, position, rotation]:
//
//   ["./Cam", [0, [0, 2, -8], [10, 0, 0]], [3, [4, 2, -6], [10, 45, 0]]]
//
// Times in seconds from the start of the scene, not decreasing; positions in metres;
// rotations in Euler degrees (as the scene file's transforms).
#include <vector>

#include "engine/core/describe.h"

namespace tb {

struct Keyframe {
  double time = 0.0;    ///< seconds from the start of the scene
  Vec3 position{0.0f};  ///< local position, metres
  Vec3 rotation{0.0f};  ///< local rotation, Euler degrees
};

/// One object's keyframes.
struct DirectedTrack {
  ObjectHandle target;
  std::vector<Keyframe> keys;  ///< at least one, times not decreasing
};

/// The pose of keys at time t: before the first keyframe the first, after the last
/// the last, in between a straight line. Angles are interpolated as the numbers
/// authored, so 0 to 360 degrees is one full turn. At a time that two keyframes
/// share, the later one holds. keys must not be empty.
void sample_track(const std::vector<Keyframe>& keys, double t, Vec3& position, Vec3& rotation);

/// Sets the track's target (when it still exists) to its pose at time t: local
/// position and local rotation.
void apply_track(const DirectedTrack& track, double t);

template <>
struct FieldCodec<Keyframe> {
  /// [time, [x, y, z], [rx, ry, rz]]; the time may not be negative.
  static bool read(FieldReader& r, Keyframe& out);
};

template <>
struct FieldCodec<DirectedTrack> {
  /// [path, keyframe, keyframe, ...]; at least one keyframe, times not decreasing.
  static bool read(FieldReader& r, DirectedTrack& out);
};

}  // namespace tb
