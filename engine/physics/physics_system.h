#pragma once
// The physics system: keeps the live physics bodies and colliders and, in every
// physics step (step 3 of the frame, after the scripts' step calls and after the
// systems added before it, such as the vehicles that set their bodies' velocities),
// first moves every live body (see body_motion.h), then finds and delivers the zone
// contacts (see zones.h).
//
// Its cost per step grows with the live bodies and colliders only: components join
// its lists when they go live and leave them when they stop being live. The lists are
// sized as each scene loads, so joining them allocates nothing.
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/body.h"
#include "engine/physics/body_motion.h"
#include "engine/physics/collider.h"
#include "engine/physics/zones.h"

namespace tb {

class PhysicsSystem final : public FrameSystem, public Service {
 public:
  explicit PhysicsSystem(World& world) : world_(world) {}

  /// One physics step of step seconds: bodies move, then zone contacts are found and
  /// delivered. Called by the world.
  void physics_step(double step) override;
  /// Forgets anything of a scene that is about to be destroyed. Called by the world.
  void scene_unloading(Scene& scene) override;
  /// Sizes the lists for every body and collider of the new scene and the kept
  /// objects, shown or not, so that going live during the level grows nothing.
  void scene_loaded(Scene& scene) override;

 private:
  friend class PhysicsBody;
  friend class Collider;
  // Called by the components as they go live or leave, and as colliders are
  // switched on or off. Each is a no-op when nothing changes.
  void add(PhysicsBody& body);
  void remove(PhysicsBody& body);
  void add(Collider& collider);
  void remove(Collider& collider);

  World& world_;
  std::vector<PhysicsBody*> bodies_;  // live bodies, in the order they went live
  ZoneContacts zones_;
};

/// The world's physics system. install_physics must have been called.
PhysicsSystem& physics_of(World& world);

/// The body a collider moves with: the one on its object or, failing that, on its
/// nearest ancestor; nullptr if none. Any time.
PhysicsBody* body_of(const Collider& collider);

}  // namespace tb
