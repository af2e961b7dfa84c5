/*
 * Declares a joint's authored fields, refuses unusable ones with the field and a reason, and hands
 * the joint to the physics system as it goes live or leaves, while holding reads the state kept in
 * the link that system owns.
 */
#include "engine/physics/joint.h"

#include <cmath>
#include <utility>

#include "engine/core/world.h"
#include "engine/physics/body.h"
#include "engine/physics/body_links.h"
#include "engine/physics/physics_system.h"

namespace tb {

void Joint::describe(Describe<Joint>& d) {
  d.field("bodyA", &Joint::body_a_);
  d.field("bodyB", &Joint::body_b_);
  d.field("anchorA", &Joint::anchor_a_, FloatRange{-10000.0f, 10000.0f});
  d.field("anchorB", &Joint::anchor_b_, FloatRange{-10000.0f, 10000.0f});
  d.field("length", &Joint::length_, FloatRange{0.0f, 1000.0f, true});
  d.check(&Joint::check_authored);
}

bool Joint::check_authored(std::string& field, std::string& message) const {
  for (const auto& [name, body] : {std::pair{"bodyA", &body_a_}, std::pair{"bodyB", &body_b_}}) {
    if (!*body || (*body)->find<PhysicsBody>() == nullptr) {
      field = name;
      message = "needs an object carrying a PhysicsBody";
      return false;
    }
  }
  for (const auto& [name, v] : {std::pair{"anchorA", &anchor_a_}, std::pair{"anchorB", &anchor_b_}}) {
    if (!std::isfinite(v->x) || !std::isfinite(v->y) || !std::isfinite(v->z)) {
      field = name;
      message = "must be finite numbers";
      return false;
    }
  }
  // Tested last, when both handles are known to be set: two empty ones are reported as a missing
  // bodyA, not as the same body.
  if (body_a_.get() == body_b_.get()) {
    field = "bodyB";
    message = "must be another body than bodyA";
    return false;
  }
  return true;
}

// Being live is not enough: without a link, or with one out of the world, the answer is false.
bool Joint::holding() const { return link_ != nullptr && link_->in_world; }

void Joint::on_live_changed(bool now_live) {
  PhysicsSystem* physics = world().find_service<PhysicsSystem>();
  if (physics == nullptr) return;
  if (now_live) {
    physics->add(*this);
  } else {
    physics->remove(*this);
  }
}

}  // namespace tb
