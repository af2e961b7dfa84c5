// What the physics system reads of each step's contacts: the bodies held up, the hits
// felt (journaled) and the held bodies knocked loose.
#include "engine/physics/physics_system.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/body_links.h"

namespace tb {

namespace {

// The object a Bullet object stands for: a body's or a static collider's; nullptr for the ground.
SceneObject* object_of(const btCollisionObject& o) {
  if (o.getUserIndex() == BodyLinks::body_index)
    return &static_cast<const BodyLink*>(o.getUserPointer())->body->object();
  if (o.getUserIndex() == BodyLinks::static_index) {
    return &static_cast<const StaticLink*>(o.getUserPointer())->collider->object();
  }
  return nullptr;
}

// The body a Bullet object stands for; nullptr for a static collider or the ground.
PhysicsBody* body_of_object(const btCollisionObject& o) {
  return o.getUserIndex() == BodyLinks::body_index ? static_cast<const BodyLink*>(o.getUserPointer())->body : nullptr;
}

// A kinematic body with a break impulse hit that hard by a moving one is let loose.
void break_loose(const btCollisionObject& a, const btCollisionObject& b, float impulse) {
  PhysicsBody* pa = body_of_object(a);
  PhysicsBody* pb = body_of_object(b);
  if (pa == nullptr || pb == nullptr) return;  // the ground or a static collider never breaks one
  for (auto [held, hitter] : {std::pair{pa, pb}, std::pair{pb, pa}}) {
    if (held->kinematic() && held->break_impulse() > 0.0f && !hitter->kinematic() && impulse >= held->break_impulse()) {
      held->set_kinematic(false);  // re-entered in Bullet as a dynamic body next step
    }
  }
}

}  // namespace

void PhysicsSystem::find_supports() {
  for (PhysicsBody* b : bodies_) b->grounded_ = false;
  for (Touch& t : touches_) t.seen = false;
  btDispatcher& dispatcher = *bullet_->dynamics().getDispatcher();
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(i);
    if (m.getNumContacts() > 0) {
      float impulse = 0.0f;
      for (int k = 0; k < m.getNumContacts(); ++k) impulse += m.getContactPoint(k).getAppliedImpulse();
      note_hit(*m.getBody0(), *m.getBody1(), impulse);
      break_loose(*m.getBody0(), *m.getBody1(), impulse);
    }
    for (int k = 0; k < m.getNumContacts(); ++k) {
      const btManifoldPoint& p = m.getContactPoint(k);
      if (p.getDistance() > BodyLinks::support_gap) continue;
      // The normal points from the second object to the first: up holds the first.
      const float up = p.m_normalWorldOnB.y();
      if (up > BodyLinks::support_cosine) BodyLinks::mark_supported(*m.getBody0());
      if (-up > BodyLinks::support_cosine) BodyLinks::mark_supported(*m.getBody1());
    }
  }
}

void PhysicsSystem::note_hit(const btCollisionObject& a, const btCollisionObject& b, float impulse) {
  SceneObject* oa = object_of(a);
  SceneObject* ob = object_of(b);
  if (oa == nullptr || ob == nullptr) return;  // the ground carries it: no hit
  const PhysicsBody* ba = body_of_object(a);
  const PhysicsBody* bb = body_of_object(b);
  const bool a_feels = ba != nullptr && ba->feels_hits();
  const bool b_feels = bb != nullptr && bb->feels_hits();
  if (a_feels == b_feels) return;
  SceneObject& feeler = a_feels ? *oa : *ob;
  SceneObject& other = a_feels ? *ob : *oa;
  // One hit from its first contact until the two come apart; journaled once, when it is felt.
  Touch* touch = nullptr;
  Touch* free_slot = nullptr;
  for (Touch& t : touches_) {
    if (t.feeler == &feeler && t.other == &other) touch = &t;
    if (t.feeler == nullptr && free_slot == nullptr) free_slot = &t;
  }
  if (touch == nullptr) {
    if (free_slot == nullptr) return;
    touch = free_slot;
    *touch = Touch{&feeler, &other, false, false};
  }
  touch->seen = true;
  if (touch->felt || impulse < felt_impulse) return;
  touch->felt = true;
  world_.journal()
      .event("contact")
      .obj(feeler)
      .str("other", other.name())
      .num("impulse", std::round(static_cast<double>(impulse) * 10.0) / 10.0);
}

}  // namespace tb
