/*
 * Runs one closest-hit ray test in Bullet, converting the points to its vectors and the hit back
 * to the engine's.
 */
#include "engine/vehicle/wheel_ray.h"

#include "engine/physics/bullet_world.h"
#include "engine/physics/physics_system.h"

namespace tb {

WheelHit cast_wheel(World& world, const PhysicsBody& self, const Vec3& from, const Vec3& to) {
  PhysicsSystem& physics = physics_of(world);
  const BodyLink* link = physics.link_of(const_cast<PhysicsBody&>(self));
  const btVector3 a = to_bt(from);
  const btVector3 b = to_bt(to);
  ClosestRayPast ray(a, b, link != nullptr ? link->rigid.get() : nullptr);
  physics.bullet().dynamics().rayTest(a, b, ray);
  WheelHit out;
  // A miss keeps the defaults: hit false, fraction 1, normal straight up.
  if (!ray.hasHit()) return out;
  out.hit = true;
  // A fraction of 0.25 on a 0.8 m ray puts the hit 0.2 m from `from`.
  out.fraction = ray.m_closestHitFraction;
  out.point = from_bt(ray.m_hitPointWorld);
  out.normal = glm::normalize(from_bt(ray.m_hitNormalWorld));
  return out;
}

}  // namespace tb
