#include "engine/physics/physics_system.h"

#include <algorithm>
#include <utility>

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

void PhysicsSystem::scene_loaded(Scene& scene) {
  std::size_t bodies = 0;
  std::size_t zones = 0;
  std::size_t solids = 0;
  std::vector<std::pair<PhysicsBody*, std::size_t>> per_body;  // solids each body may carry
  for (const Scene* s : {static_cast<const Scene*>(&world_.kept()), static_cast<const Scene*>(&scene)}) {
    for (const auto& o : s->objects()) {
      for (const auto& c : o->components()) {
        if (dynamic_cast<const PhysicsBody*>(c.get()) != nullptr) {
          ++bodies;
          continue;
        }
        const auto* collider = dynamic_cast<const Collider*>(c.get());
        if (collider == nullptr) continue;
        if (collider->trigger_) {
          ++zones;
          continue;
        }
        PhysicsBody* body = body_of(*collider);
        if (body == nullptr) continue;
        ++solids;
        const auto it = std::find_if(per_body.begin(), per_body.end(), [body](const auto& b) { return b.first == body; });
        if (it == per_body.end()) {
          per_body.emplace_back(body, 1);
        } else {
          ++it->second;
        }
      }
    }
  }
  if (bodies_.capacity() < bodies) bodies_.reserve(bodies);
  for (const auto& [body, count] : per_body) {
    if (body->solids_.capacity() < count) body->solids_.reserve(count);
  }
  zones_.reserve(zones, solids);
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
  if (collider.body_ != nullptr && !collider.trigger_) {
    collider.body_->solids_.push_back(&collider);
    collider.body_->resting_ = false;
  }
  zones_.add(collider);
}

void PhysicsSystem::remove(Collider& collider) {
  if (!collider.active_) return;
  if (collider.body_ != nullptr && !collider.trigger_) {
    auto& solids = collider.body_->solids_;
    solids.erase(std::remove(solids.begin(), solids.end(), &collider), solids.end());
    collider.body_->resting_ = false;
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
