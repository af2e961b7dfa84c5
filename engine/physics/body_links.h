#pragma once
// Private to engine/physics: the Bullet side of each body, static collider and joint
// of a loaded scene. Every body and solid collider of the scene (shown or not) gets
// its Bullet objects as the scene loads; going live adds them to Bullet's world and
// leaving takes them out.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/bullet_world.h"

namespace tb {

class Collider;
class Joint;
class PhysicsBody;

/// One collider's Bullet shape, and where it sits in its body's frame.
struct ShapeLink {
  Collider* collider = nullptr;
  std::unique_ptr<btCollisionShape> shape;
};

/// The Bullet side of one physics body.
struct BodyLink {
  PhysicsBody* body = nullptr;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btSphereShape> point;  // stands in for a body without solids
  std::vector<ShapeLink> shapes;         // every solid collider the body may carry
  std::unique_ptr<btRigidBody> rigid;
  Vec3 centre{0.0f};          // centre of mass in the body object's frame (unscaled), metres
  std::uint64_t written = 0;  // the object's pose stamp after our last write; another means it was moved
  bool in_world = false;
  bool shapes_dirty = true;
  bool kinematic = false;  // the motion type Bullet has it in
  bool held = false;       // its height frozen: the ground does not meet it
  float friction = 0.6f;   // of its first solid's material
  Vec3 velocity{0.0f};     // the body's velocities as our last write or read left them:
  Vec3 angular{0.0f};      // another means someone set them, and the body wakes
  Pose last_sound;         // the last pose that was inside the world
  bool has_last_sound = false;
  // Put somewhere by a script in this step: it keeps the speed it had, so a tween that
  // carries it lets no fall speed pile up under it.
  bool carried = false;
  Vec3 carried_velocity{0.0f};
  Vec3 carried_spin{0.0f};
};

/// A solid collider without a body: a static Bullet object where its object stands.
struct StaticLink {
  Collider* collider = nullptr;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;
  std::uint64_t written = 0;
  bool in_world = false;
};

/// The Bullet side of a joint: a point-to-point constraint, made when both bodies are
/// first in the world together.
struct JointLink {
  Joint* joint = nullptr;
  std::unique_ptr<btPoint2PointConstraint> constraint;
  BodyLink* a = nullptr;  // the links it was made for
  BodyLink* b = nullptr;
  bool in_world = false;
};

/// Making and keeping the Bullet side of bodies and static colliders.
struct BodyLinks {
  /// Contacts this close (metres) and this steep (cosine of the normal to up) hold a body up.
  static constexpr float support_gap = 0.02f;
  static constexpr float support_cosine = 0.5f;
  /// User indices of Bullet objects: a body's rigid body, a static collider's object.
  static constexpr int body_index = 1;
  static constexpr int static_index = 2;

  /// A link with a shape for every solid collider the body may ever carry.
  static std::unique_ptr<BodyLink> build_body_link(PhysicsBody& body);
  static std::unique_ptr<StaticLink> build_static_link(Collider& collider);
  /// The compound from the body's current solids, its centre of mass, mass, inertia
  /// and motion type. Out of Bullet's world only.
  static void shape_body(BodyLink& link);
  /// The constraint mask as Bullet's linear and angular factors.
  static void apply_mask(BodyLink& link);
  static btVector3 linear_factor(std::int32_t mask);
  static btVector3 angular_factor(std::int32_t mask);
  /// Into Bullet's world with the collision groups of its motion type: a kinematic
  /// body meets only moving bodies; a body whose height is frozen does not meet the
  /// ground (the freeze holds it where it is, as a stump holds a tree).
  static void add_rigid(BulletWorld& world, BodyLink& link);
  /// True when the body is where bodies can be: finite, above the floor.
  static bool sound(const BodyLink& link);
  /// Back to the last sound pose, at rest.
  static void put_back(BodyLink& link);
  static void mark_supported(const btCollisionObject& object);
  static void enter_static(BulletWorld& world, StaticLink& link);
  static void leave_static(BulletWorld& world, StaticLink& link);
  /// A static collider whose object moved follows it.
  static void follow_static(BulletWorld& world, StaticLink& link);
};

/// A link's centre of mass in its body object's frame.
inline Vec3 link_centre(const BodyLink& link) { return link.centre; }

}  // namespace tb
