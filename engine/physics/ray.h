#pragma once
// A ray through the physics world: what it meets first.
#include "engine/core/math.h"

namespace tb {

struct RayHit {
  bool hit = false;
  float fraction = 1.0f;  ///< of the way from the ray's start to its end
  Vec3 point{0.0f};       ///< world, metres
  Vec3 normal{0.0f, 1.0f, 0.0f};
};

}  // namespace tb
