#pragma once
// Private to engine/physics and engine/vehicle: the Bullet side of the physics system.
// One Bullet dynamics world per loaded scene, made fresh as each scene loads so that a
// second play of a level repeats the first. Every body and solid collider of the scene
// (shown or not) gets its Bullet objects then; going live adds them to the world and
// leaving takes them out, which allocates nothing once the arrays and pools are sized.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace tb {

class BulletWorld;
class Terrain;
class Collider;
class Joint;
class PhysicsBody;
class Scene;
class World;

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

/// Bullet's pair cache with its tables grown up front: its tables grow only as pairs
/// are added, so as many stand-in pairs as asked for are added and removed again.
class SizedPairCache final : public btHashedOverlappingPairCache {
 public:
  void size_for(int pairs);
};

/// Bullet's dispatcher with its manifold list sized up front.
class SizedDispatcher final : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  void size_for(int manifolds) { m_manifoldsPtr.reserve(manifolds); }
};

/// A link's centre of mass in its body object's frame.
inline Vec3 link_centre(const BodyLink& link) { return link.centre; }

/// Bullet's solver with its pools sized up front (they keep what they grew to).
class SizedSolver final : public btSequentialImpulseConstraintSolver {
 public:
  void size_for(int bodies, int contacts) {
    m_tmpSolverBodyPool.reserve(bodies);
    m_tmpSolverContactConstraintPool.reserve(contacts);
    m_tmpSolverNonContactConstraintPool.reserve(64);
    m_tmpSolverContactFrictionConstraintPool.reserve(contacts * 2);
    m_tmpSolverContactRollingFrictionConstraintPool.reserve(contacts);
    m_orderTmpConstraintPool.reserve(contacts);
    m_orderNonContactConstraintPool.reserve(64);
    m_orderFrictionConstraintPool.reserve(contacts * 2);
    m_tmpConstraintSizesPool.reserve(64);
  }
};

/// Bullet's world with its list of sorted constraints sized up front.
class SizedDynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void size_for(int bodies, int constraints) {
    m_nonStaticRigidBodies.reserve(bodies);
    m_sortedConstraints.reserve(constraints);
  }
  /// Takes an island manager made with btAlignedAlloc (see warmed_islands) in place of its own.
  void use_islands(btSimulationIslandManager* islands);
};

/// The closest hit of a ray past one object (a wheel's ray past its own chassis). Sweep
/// and prune hands a ray every object in the world and Bullet then casts it against each
/// shape: only those whose box, as the object stands now, the ray crosses are cast.
struct ClosestRayPast final : btCollisionWorld::ClosestRayResultCallback {
  ClosestRayPast(const btVector3& from, const btVector3& to, const btCollisionObject* past)
      : ClosestRayResultCallback(from, to), past_(past) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override;
  const btCollisionObject* past_;
};

/// The ground's own collision group, beside Bullet's static one.
inline constexpr int ground_group = 64;

class BulletWorld {
 public:
  BulletWorld();
  ~BulletWorld();
  BulletWorld(const BulletWorld&) = delete;
  BulletWorld& operator=(const BulletWorld&) = delete;

  /// The dynamics world; stepped by the physics system.
  btDiscreteDynamicsWorld& dynamics() { return *dynamics_; }
  /// The ground every level stands on (a plane at height 0 until a level has terrain).
  btCollisionObject& ground() { return *ground_; }
  /// Sizes the pair cache and the manifold list for this many objects at once, of which
  /// this many are bodies (the rest static colliders, which form no islands of their own).
  void size_for(int objects, int bodies);
  /// The ground becomes the terrain's heightfield (nullptr: the flat plane at height 0).
  /// The terrain's heights must outlive its use here.
  void use_terrain(const Terrain* terrain);
  /// The terrain the ground is made of now, and the generation of its heights.
  const Terrain* terrain() const { return terrain_; }
  std::uint32_t terrain_generation() const { return terrain_generation_; }
  /// True when x, z lies over the ground (always without a terrain), metres.
  bool over_ground(float x, float z) const {
    return terrain_ == nullptr || (x >= edge_lo_.x && x <= edge_hi_.x && z >= edge_lo_.y && z <= edge_hi_.y);
  }
  /// True when a point lies deeper than depth metres under the ground's surface.
  bool under_ground(float x, float y, float z, float depth) const;

 private:
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<SizedDispatcher> dispatcher_;
  std::unique_ptr<SizedPairCache> pairs_;
  std::unique_ptr<bt32BitAxisSweep3> broadphase_;
  std::unique_ptr<SizedSolver> solver_;
  std::unique_ptr<SizedDynamicsWorld> dynamics_;
  std::unique_ptr<btCollisionShape> ground_shape_;
  std::unique_ptr<btCollisionShape> plane_;
  std::unique_ptr<btCollisionObject> ground_;
  const Terrain* terrain_ = nullptr;
  std::uint32_t terrain_generation_ = 0;
  Vec2 edge_lo_{0.0f};
  Vec2 edge_hi_{0.0f};
};

/// Bullet's transform of a rigid pose.
inline btTransform to_bt(const Vec3& p, const Quat& q) {
  return btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z));
}
inline btVector3 to_bt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 from_bt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat from_bt(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

}  // namespace tb
