#include "engine/vehicle/wheel_ray.h"

#include "engine/physics/bullet_world.h"
#include "engine/physics/physics_system.h"

namespace tb {

namespace {

// The closest hit that is not the vehicle's own body.
struct PastSelf final : btCollisionWorld::ClosestRayResultCallback {
  PastSelf(const btVector3& from, const btVector3& to, const btCollisionObject* self)
      : ClosestRayResultCallback(from, to), self_(self) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (proxy->m_clientObject == self_) return false;
    // Sweep and prune hands a ray every object in the world, and Bullet then casts it
    // against each shape: only those whose box the ray crosses are worth the cast.
    // The box as the object stands now: the broadphase's may be a step old.
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    btVector3 lo;
    btVector3 hi;
    o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
    btScalar reach = 1.0f;
    btVector3 normal;
    if (!btRayAabb(m_rayFromWorld, m_rayToWorld, lo, hi, reach, normal)) return false;
    return ClosestRayResultCallback::needsCollision(proxy);
  }
  const btCollisionObject* self_;
};

}  // namespace

WheelHit cast_wheel(World& world, const PhysicsBody& self, const Vec3& from, const Vec3& to) {
  PhysicsSystem& physics = physics_of(world);
  const BodyLink* link = physics.link_of(const_cast<PhysicsBody&>(self));
  const btVector3 a = to_bt(from);
  const btVector3 b = to_bt(to);
  PastSelf ray(a, b, link != nullptr ? link->rigid.get() : nullptr);
  physics.bullet().dynamics().rayTest(a, b, ray);
  WheelHit out;
  if (!ray.hasHit()) return out;
  out.hit = true;
  out.fraction = ray.m_closestHitFraction;
  out.point = from_bt(ray.m_hitPointWorld);
  out.normal = glm::normalize(from_bt(ray.m_hitNormalWorld));
  return out;
}

}  // namespace tb
