#pragma once
// The live level's Bullet world stepped bare, to set beside the game's own physics
// step: a copy of what is in the game's Bullet world now (every body with its shape,
// mass, pose, speeds and collision groups; every static collider; a heightfield of the
// same heights) in a Bullet world configured as the game's, with each live vehicle on
// Bullet's own ray-cast vehicle, its wheels casting as the game's do. No scripts,
// zones, journal, drag formula or vehicle model of ours: what Bullet alone costs.
#include <memory>

#include "engine/core/math.h"

namespace tb {
class PhysicsBody;
class World;
}  // namespace tb

namespace bench {

class BareWorld {
 public:
  /// Copies world's physics as it stands, between two frames. The copy shares the
  /// game's shapes and heights, so it must go before the level does.
  explicit BareWorld(tb::World& world);
  ~BareWorld();
  BareWorld(const BareWorld&) = delete;
  BareWorld& operator=(const BareWorld&) = delete;

  /// One step of step seconds: Bullet's step, the vehicles' wheel casts within it.
  void step(double step);

  int bodies() const;   ///< rigid bodies copied (dynamic and kinematic)
  int statics() const;  ///< static colliders copied
  int wheels() const;   ///< wheels of the copied vehicles
  /// Where the copy of the game's body stands now: its centre of mass, metres; the
  /// body's own as of the copy if it was not in the game's Bullet world then.
  tb::Vec3 centre_of(tb::PhysicsBody& body) const;

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace bench
