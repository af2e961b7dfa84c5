#include "engine/physics/joint.h"

#include "engine/core/world.h"
#include "engine/physics/bullet_world.h"
#include "engine/physics/physics_system.h"

namespace tb {

void Joint::describe(Describe<Joint>& d) {
  d.field("bodyA", &Joint::body_a_);
  d.field("bodyB", &Joint::body_b_);
  d.field("anchorA", &Joint::anchor_a_);
  d.field("anchorB", &Joint::anchor_b_);
}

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
