#pragma once
// Private to engine/physics: Bullet's world as the physics system keeps it. One Bullet
// dynamics world per loaded scene, made fresh as each scene loads so that a second play
// of a level repeats the first; its pools and lists are sized up front, so that bodies
// going in and out of it allocate nothing. The Bullet side of each body and collider
// is in body_links.h.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace tb {

class Terrain;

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
