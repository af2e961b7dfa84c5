#pragma once
// The ray a wheel casts down through the physics world to find the ground under it.
#include "engine/core/math.h"

namespace tb {

class PhysicsBody;
class World;

struct WheelHit {
  bool hit = false;
  float fraction = 1.0f;  ///< of the way from `from` to `to`
  Vec3 point{0.0f};       ///< world, metres
  Vec3 normal{0.0f, 1.0f, 0.0f};
};

/// The first solid thing (ground, static collider, another body) between from and to,
/// past the vehicle's own body. Allocates nothing.
WheelHit cast_wheel(World& world, const PhysicsBody& self, const Vec3& from, const Vec3& to);

}  // namespace tb
