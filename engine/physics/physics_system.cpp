#include "engine/physics/physics_system.h"

#include <algorithm>

namespace tb {

void PhysicsSystem::physics_step(double step) {
  const float h = static_cast<float>(step);
  // Moving bodies calls no script, so the list cannot change under this loop.
  for (PhysicsBody* b : bodies_) BodyMotion::step(*b, h);
  zones_.step(world_.journal());
}

void PhysicsSystem::scene_unloading(Scene& scene) {
  // Its objects have already left (and so left these lists); this only makes sure
  // nothing of it can outlive it here.
  zones_.forget_scene(scene);
  for (std::size_t i = bodies_.size(); i-- > 0;) {
    if (&bodies_[i]->object().scene() == &scene) remove(*bodies_[i]);
  }
}

void PhysicsSystem::add(PhysicsBody& body) {
  if (body.active_) return;
  body.active_ = true;
  bodies_.push_back(&body);
}

void PhysicsSystem::remove(PhysicsBody& body) {
  if (!body.active_) return;
  body.active_ = false;
  bodies_.erase(std::find(bodies_.begin(), bodies_.end(), &body));
}

void PhysicsSystem::add(Collider& collider) {
  if (collider.active_) return;
  collider.body_ = body_of(collider);
  if (collider.body_ != nullptr && !collider.trigger_) collider.body_->solids_.push_back(&collider);
  zones_.add(collider);
}

void PhysicsSystem::remove(Collider& collider) {
  if (!collider.active_) return;
  if (collider.body_ != nullptr && !collider.trigger_) {
    auto& solids = collider.body_->solids_;
    solids.erase(std::remove(solids.begin(), solids.end(), &collider), solids.end());
  }
  zones_.remove(collider);
}

PhysicsSystem& physics_of(World& world) { return *world.find_service<PhysicsSystem>(); }

PhysicsBody* body_of(const Collider& collider) {
  for (const SceneObject* o = &collider.object(); o != nullptr; o = o->parent()) {
    if (auto* b = o->find<PhysicsBody>()) return b;
  }
  return nullptr;
}

}  // namespace tb
