#pragma once
// The physics system: keeps the live physics bodies and colliders in Bullet's world
// and, in every physics step (step 3 of the frame, after the scripts' step calls and
// after the systems added before it, such as the vehicles that push their bodies with
// their wheels' forces):
//   1. hands every live body to Bullet: a pose a script or tween set since the last
//      step (a kinematic body's every step), the velocities after the body's linear
//      and angular drag (v *= 1 / (1 + drag * step)), its constraint mask and gravity;
//   2. steps Bullet's world once by exactly one step;
//   3. writes the poses and velocities back to the objects and bodies (a body that
//      left the world, see body.h, goes back to its last sound pose);
//   4. finds and delivers the zone contacts (see zones.h).
//
// Its cost per step grows with the live bodies and colliders only: components join
// Bullet's world when they go live and leave it when they stop being live. Bullet's
// objects for every body and collider of a scene are made as it loads, in a fresh
// Bullet world, so that going live allocates nothing and a second play of a level
// repeats the first.
//
// Split by job: physics_system.cpp (the Bullet world's life with the scenes, the link
// records), physics_sync.cpp (bodies and colliders coming and going, each step's sync),
// physics_joints.cpp, physics_hits.cpp (supports, hits, bodies knocked loose), ray.cpp.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/physics/ray.h"
#include "engine/physics/zones.h"

class btCollisionObject;

namespace tb {

class BulletWorld;
struct BodyLink;
struct StaticLink;
struct JointLink;
class Joint;

/// Vertical acceleration of gravity, m/s².
inline constexpr float gravity_y = -9.81f;
/// The contact impulse (newton seconds, in one step) a body that feels its hits
/// journals a hit from (see PhysicsBody::feels_hits).
inline constexpr float felt_impulse = 300.0f;
/// A body below this height has fallen out of the world, metres.
inline constexpr float world_floor = -200.0f;
/// A body whose centre of mass lies this far under the terrain has fallen through it, metres.
inline constexpr float under_ground_depth = 3.0f;

class PhysicsSystem final : public FrameSystem, public Service {
 public:
  explicit PhysicsSystem(World& world);
  ~PhysicsSystem() override;

  /// One physics step of step seconds (see above). Called by the world.
  void physics_step(double step) override;
  /// Forgets anything of a scene that is about to be destroyed. Called by the world.
  void scene_unloading(Scene& scene) override;
  /// A fresh Bullet world with the objects of every body and collider of the new
  /// scene and the kept objects, shown or not, so that going live during the level
  /// grows nothing.
  void scene_loaded(Scene& scene) override;

  /// Live bodies in Bullet's world now (hidden bodies are not). Any time.
  int bodies_in_world() const;
  /// The Bullet side, for the benchmark's bare world (engine only; no Bullet type reaches here).
  BulletWorld& bullet() { return *bullet_; }
  /// The Bullet side of a live body, or nullptr (engine only).
  BodyLink* link_of(PhysicsBody& body);
  /// What the ray from `from` to `to` meets first in Bullet's world as it stands: the
  /// ground, a static collider or a body, never `past` (a wheel's own body; nullptr:
  /// none) and never a trigger, which has no Bullet side. Only objects whose box the
  /// ray crosses are cast against. Allocates nothing.
  RayHit cast_ray(const Vec3& from, const Vec3& to, const PhysicsBody* past);

 private:
  friend class PhysicsBody;
  friend class Collider;
  friend class Joint;
  // Called by the components as they go live or leave, and as colliders are
  // switched on or off. Each is a no-op when nothing changes.
  void add(PhysicsBody& body);
  void remove(PhysicsBody& body);
  void add(Collider& collider);
  void remove(Collider& collider);
  void add(Joint& joint);
  void remove(Joint& joint);
  void hold_joints();
  // A chain joint's pull this step, when it is taut.
  void pull_taut(JointLink& link, float length);
  void make_joint(Joint& joint);
  void body_changed(PhysicsBody& body);  // kinematic flag: re-entered at the next step

  void adopt_solids(PhysicsBody& body, SceneObject& o);
  BodyLink& make_link(PhysicsBody& body);
  StaticLink& make_static(Collider& collider);
  void enter(BodyLink& link);
  void leave(BodyLink& link);
  void push(BodyLink& link, float h);
  void pull(BodyLink& link);
  void find_supports();
  void note_hit(const btCollisionObject& a, const btCollisionObject& b, float impulse);
  void drop_links(const Scene* scene);

  World& world_;
  std::unique_ptr<BulletWorld> bullet_;
  float step_ = 0.02f;                // seconds of the physics step under way
  std::vector<PhysicsBody*> bodies_;  // live bodies, in the order they went live
  std::vector<StaticLink*> statics_;  // live static colliders, in the order they went live
  std::vector<std::unique_ptr<BodyLink>> body_links_;
  std::vector<std::unique_ptr<StaticLink>> static_links_;
  std::vector<Joint*> joints_;  // live joints
  // Hits under way of the bodies that feel them: each is journaled once, as it is first felt.
  struct Touch {
    const SceneObject* feeler = nullptr;
    const SceneObject* other = nullptr;
    bool felt = false;
    bool seen = false;  // in this step's contacts
  };
  std::array<Touch, 16> touches_{};
  std::vector<std::unique_ptr<JointLink>> joint_links_;
  ZoneContacts zones_;
};

/// The world's physics system. install_physics must have been called.
PhysicsSystem& physics_of(World& world);

/// The body a collider moves with: the one on its object or, failing that, on its
/// nearest ancestor; nullptr if none. Any time.
PhysicsBody* body_of(const Collider& collider);

/// Heap blocks Bullet has taken since the program started (its allocator counts them).
long bullet_allocations();

}  // namespace tb
