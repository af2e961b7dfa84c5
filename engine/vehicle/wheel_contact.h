#pragma once
// What a wheel pressed on in its last physics step: where, how hard, and how fast the
// ground went under it. The ruts read it (wheel_ruts.h); the driving model writes it.
#include "engine/core/math.h"

namespace tb {

struct WheelContact {
  bool touching = false;
  Vec3 point{0.0f};           ///< world, metres: where the wheel's ray met the ground
  float load = 0.0f;          ///< in shares of the weight the wheel carries at rest
  float ground_speed = 0.0f;  ///< m/s of the ground along the wheel's heading at the contact
};

}  // namespace tb
