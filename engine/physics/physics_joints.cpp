// The physics system's joints: made as a scene loads, held while both their bodies are
// in the world, a chain pulled taut each step before Bullet's.
#include "engine/physics/physics_system.h"

#include <algorithm>

#include "engine/physics/body_links.h"
#include "engine/physics/joint.h"

namespace tb {

void PhysicsSystem::add(Joint& joint) {
  if (joint.active_) return;
  joint.active_ = true;
  joints_.push_back(&joint);
}

void PhysicsSystem::remove(Joint& joint) {
  if (!joint.active_) return;
  joint.active_ = false;
  joints_.erase(std::find(joints_.begin(), joints_.end(), &joint));
  if (joint.link_ != nullptr && joint.link_->in_world) {
    bullet_->dynamics().removeConstraint(joint.link_->constraint.get());
    joint.link_->in_world = false;
  }
}

void PhysicsSystem::hold_joints() {
  // A live joint holds while both its bodies are in the world, tying its two points
  // where the bodies stand then.
  for (Joint* j : joints_) {
    JointLink* link = j->link_;
    if (link == nullptr) continue;
    const bool both = link->a->in_world && link->b->in_world && link->a->body->active_ && link->b->body->active_;
    if (both && j->length_ > 0.0f) pull_taut(*link, j->length_);
    if (link->in_world == both) continue;
    if (j->length_ > 0.0f) {
      link->in_world = both;  // a chain: no constraint of Bullet's, the pull above
      continue;
    }
    if (both) {
      link->constraint->setPivotA(to_bt(j->anchor_a_ - link->a->centre));
      link->constraint->setPivotB(to_bt(j->anchor_b_ - link->b->centre));
      bullet_->dynamics().addConstraint(link->constraint.get(), true);
    } else {
      bullet_->dynamics().removeConstraint(link->constraint.get());
    }
    link->in_world = both;
  }
}

void PhysicsSystem::pull_taut(JointLink& link, float length) {
  // Once per step before Bullet's: an impulse along the chain takes out whatever would
  // stretch it past its length (and a fifth of any stretch a step), nothing while slack.
  btRigidBody& a = *link.a->rigid;
  btRigidBody& b = *link.b->rigid;
  const btVector3 pa = a.getWorldTransform() * to_bt(link.joint->anchor_a_ - link.a->centre);
  const btVector3 pb = b.getWorldTransform() * to_bt(link.joint->anchor_b_ - link.b->centre);
  const btVector3 d = pb - pa;
  const btScalar stretched = d.length();
  if (stretched <= length || stretched < 1e-6f) return;
  const btVector3 n = d / stretched;  // from A's end to B's
  const btVector3 ra = pa - a.getCenterOfMassPosition();
  const btVector3 rb = pb - b.getCenterOfMassPosition();
  const btScalar apart = (b.getVelocityInLocalPoint(rb) - a.getVelocityInLocalPoint(ra)).dot(n);
  const btScalar stiffness = a.computeImpulseDenominator(pa, n) + b.computeImpulseDenominator(pb, n);
  if (stiffness <= 0.0f) return;
  constexpr btScalar correction = 0.2f;
  const btScalar impulse = (apart + correction * (stretched - length) / step_) / stiffness;
  if (impulse <= 0.0f) return;
  a.activate();
  b.activate();
  a.applyImpulse(n * impulse, ra);
  b.applyImpulse(-n * impulse, rb);
}

void PhysicsSystem::make_joint(Joint& joint) {
  // Made as the scene loads, for two bodies that have their Bullet side by then.
  PhysicsBody* a = joint.body_a_ ? joint.body_a_->find<PhysicsBody>() : nullptr;
  PhysicsBody* b = joint.body_b_ ? joint.body_b_->find<PhysicsBody>() : nullptr;
  if (a == nullptr || b == nullptr || a == b || a->link_ == nullptr || b->link_ == nullptr) return;
  auto link = std::make_unique<JointLink>();
  link->joint = &joint;
  link->a = a->link_;
  link->b = b->link_;
  link->constraint = std::make_unique<btPoint2PointConstraint>(*link->a->rigid, *link->b->rigid, to_bt(joint.anchor_a_),
                                                               to_bt(joint.anchor_b_));
  // Once in and out, so that holding it later grows no list of Bullet's.
  bullet_->dynamics().addConstraint(link->constraint.get(), true);
  bullet_->dynamics().removeConstraint(link->constraint.get());
  joint.link_ = link.get();
  joint_links_.push_back(std::move(link));
}

}  // namespace tb
