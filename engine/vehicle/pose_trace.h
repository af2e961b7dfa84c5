#pragma once
// The vehicles' poses in the journal at a steady rate: what a run's driving looked like
// (where the jeep went, whether it rolled, what it drove on), for the tests and for
// whoever tunes the driving. Off unless a command asks for it; then, on the first frame
// at or past each multiple of 1 / rate seconds of scene time, one "pose" event per live
// vehicle: obj, position (m), rotation (degrees, as "place"), up (the y of the body's
// up axis: 1 upright, 0 on its side, -1 on its roof), kmh and ground (the surface under
// most of its wheels, or "air"). Writes into the journal's buffer: no allocation.
#include <cstdint>
#include <string_view>

#include "engine/physics/rut_trace.h"

namespace tb {

class World;

/// The rates a command may ask for, poses a second.
inline constexpr double min_pose_rate = 0.01;
inline constexpr double max_pose_rate = 1000.0;
class VehicleController;

/// The name a pose gives the ground under most of the vehicle's wheels: a terrain
/// surface ("track", "mud", ...), "ground" for a collider off the terrain, or "air".
std::string_view ground_under(World& world, const VehicleController& vehicle);

class PoseTrace {
 public:
  /// rate: poses a second of game time, more than 0.
  explicit PoseTrace(double rate) : rate_(rate) {}
  /// Called once after every frame; journals the poses that are due, and the ruts
  /// dug since the last second (rut_trace.h).
  void frame(World& world);

 private:
  double rate_;
  std::uint64_t next_ = 0;  // the multiple of 1 / rate due next
  double last_time_ = -1.0;
  RutTrace ruts_;
};

}  // namespace tb
