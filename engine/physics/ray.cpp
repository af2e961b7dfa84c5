/*
 * Casts a ray through Bullet's world and turns the closest hit into the engine's own RayHit; a
 * miss returns the defaults, with fraction 1.
 */
#include "engine/physics/ray.h"

#include "engine/physics/body_links.h"
#include "engine/physics/physics_system.h"

namespace tb {

RayHit PhysicsSystem::cast_ray(const Vec3& from, const Vec3& to, const PhysicsBody* past) {
  const BodyLink* link = past != nullptr && past->active_ ? past->link_ : nullptr;
  const btVector3 a = to_bt(from);
  const btVector3 b = to_bt(to);
  ClosestRayPast ray(a, b, link != nullptr ? link->rigid.get() : nullptr);
  bullet_->dynamics().rayTest(a, b, ray);
  RayHit out;
  if (!ray.hasHit()) return out;
  out.hit = true;
  // A hit 4 m along a 10 m ray gives 0.4.
  out.fraction = ray.m_closestHitFraction;
  out.point = from_bt(ray.m_hitPointWorld);
  out.normal = glm::normalize(from_bt(ray.m_hitNormalWorld));
  return out;
}

}  // namespace tb
