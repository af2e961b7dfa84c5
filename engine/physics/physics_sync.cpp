// The physics system's bodies and colliders as they go live and leave, and each step's
// sync of a body with its Bullet side: handed to Bullet before the step, read back after.
#include "engine/physics/physics_system.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/body_links.h"
#include "engine/physics/collider.h"

namespace tb {

void PhysicsSystem::push(BodyLink& link, float h) {
  PhysicsBody& body = *link.body;
  btDiscreteDynamicsWorld& dynamics = bullet_->dynamics();
  const bool held = (body.constraints_ & constraint::position_y) != 0;
  if (link.shapes_dirty || link.kinematic != body.kinematic_ || link.held != held) {
    // A new shape, motion type or height hold: Bullet takes the body afresh.
    dynamics.removeRigidBody(link.rigid.get());
    BodyLinks::shape_body(link);
    BodyLinks::add_rigid(*bullet_, link);
  }
  btRigidBody& rigid = *link.rigid;
  SceneObject& o = body.object();
  const std::uint64_t stamp = o.pose_stamp();
  if (body.kinematic_ || stamp != link.written) {
    const Pose pose = o.world_pose();
    const btTransform t = to_bt(pose.position + pose.rotation * link.centre, pose.rotation);
    rigid.setWorldTransform(t);
    // A kinematic body keeps its last transform there, so Bullet knows how fast it
    // moved; a dynamic one placed by a script starts from where it was put.
    if (!body.kinematic_) {
      rigid.setInterpolationWorldTransform(t);
      link.carried = true;
      link.carried_velocity = body.velocity_;
      link.carried_spin = body.angular_velocity_;
    }
    link.written = stamp;
    rigid.activate(true);
  }
  if (body.kinematic_) {
    body.force_ = Vec3(0.0f);
    body.torque_ = Vec3(0.0f);
    return;
  }

  const float drag = 1.0f / (1.0f + std::max(body.drag_, 0.0f) * h);
  const float angular = 1.0f / (1.0f + std::max(body.angular_drag_, 0.0f) * h);
  // Frozen axes keep no velocity (Bullet's factors only scale what it adds itself).
  const btVector3 v = to_bt(body.velocity_ * drag) * BodyLinks::linear_factor(body.constraints_);
  const btVector3 w = to_bt(body.angular_velocity_ * angular) * BodyLinks::angular_factor(body.constraints_);
  // Only a speed someone set wakes the body: drag alone lets a body at rest fall asleep
  // (and cost nothing) where it lies.
  if (body.velocity_ != link.velocity || body.angular_velocity_ != link.angular) rigid.activate(true);
  rigid.setLinearVelocity(v);
  rigid.setAngularVelocity(w);
  BodyLinks::apply_mask(link);
  // Drag takes its share of what gravity and the pushes add in this step too.
  rigid.setGravity(btVector3(0.0f, body.use_gravity_ ? gravity_y * drag : 0.0f, 0.0f));
  rigid.setFriction(link.friction * body.friction_scale_);
  if (body.force_ != Vec3(0.0f) || body.torque_ != Vec3(0.0f)) {
    rigid.applyCentralForce(to_bt(body.force_ * drag));
    rigid.applyTorque(to_bt(body.torque_ * angular));
    rigid.activate(true);
  }
  body.force_ = Vec3(0.0f);
  body.torque_ = Vec3(0.0f);
}

void PhysicsSystem::pull(BodyLink& link) {
  PhysicsBody& body = *link.body;
  SceneObject& o = body.object();
  if (body.kinematic_) {
    body.velocity_ = Vec3(0.0f);
    body.angular_velocity_ = Vec3(0.0f);
    return;
  }
  btRigidBody& rigid = *link.rigid;
  const btVector3& at = rigid.getWorldTransform().getOrigin();
  if (!BodyLinks::sound(link) || !bullet_->over_ground(at.x(), at.z()) ||
      bullet_->under_ground(at.x(), at.y(), at.z(), under_ground_depth)) {
    BodyLinks::put_back(link);
    ++body.out_of_world_;
    world_.journal().event("out_of_world").obj(o);
  }
  const btTransform& t = rigid.getWorldTransform();
  const Quat rotation = glm::normalize(from_bt(t.getRotation()));
  const Vec3 position = from_bt(t.getOrigin()) - rotation * link.centre;
  if (position != o.world_position()) o.set_world_position(position);
  if (rotation != o.world_rotation()) o.set_world_rotation(rotation);
  link.written = o.pose_stamp();
  body.velocity_ = from_bt(rigid.getLinearVelocity() * BodyLinks::linear_factor(body.constraints_));
  body.angular_velocity_ = from_bt(rigid.getAngularVelocity() * BodyLinks::angular_factor(body.constraints_));
  if (link.carried) {
    link.carried = false;
    body.velocity_ = link.carried_velocity;
    body.angular_velocity_ = link.carried_spin;
  }
  link.velocity = body.velocity_;
  link.angular = body.angular_velocity_;
  link.last_sound = Pose{position, rotation, Vec3(1.0f)};
  link.has_last_sound = true;
}

void PhysicsSystem::enter(BodyLink& link) {
  if (link.in_world) return;
  BodyLinks::shape_body(link);
  const Pose pose = link.body->object().world_pose();
  const btTransform t = to_bt(pose.position + pose.rotation * link.centre, pose.rotation);
  link.rigid->setWorldTransform(t);
  link.rigid->setInterpolationWorldTransform(t);
  link.written = link.body->object().pose_stamp();
  link.rigid->setLinearVelocity(to_bt(link.body->velocity_));
  link.rigid->setAngularVelocity(to_bt(link.body->angular_velocity_));
  link.velocity = link.body->velocity_;
  link.angular = link.body->angular_velocity_;
  BodyLinks::add_rigid(*bullet_, link);
  link.in_world = true;
}

void PhysicsSystem::leave(BodyLink& link) {
  if (!link.in_world) return;
  bullet_->dynamics().removeRigidBody(link.rigid.get());
  link.in_world = false;
}

void PhysicsSystem::add(PhysicsBody& body) {
  if (body.active_) return;
  body.active_ = true;
  bodies_.push_back(&body);
  adopt_solids(body, body.object());
  enter(make_link(body));
}

void PhysicsSystem::adopt_solids(PhysicsBody& body, SceneObject& o) {
  // Colliders that went live before their body (a body added to an object at run time)
  // stood as static ones: they leave the statics and become the body's shape.
  for (const auto& c : o.components()) {
    auto* collider = dynamic_cast<Collider*>(c.get());
    if (collider == nullptr || !collider->active_ || collider->trigger_ || collider->body_ != nullptr) continue;
    if (body_of(*collider) != &body) continue;
    if (collider->static_ != nullptr) {
      BodyLinks::leave_static(*bullet_, *collider->static_);
      statics_.erase(std::remove(statics_.begin(), statics_.end(), collider->static_), statics_.end());
    }
    collider->body_ = &body;
    body.solids_.push_back(collider);
    if (body.link_ != nullptr) body.link_->shapes_dirty = true;
  }
  for (SceneObject* child : o.children()) {
    if (child->find<PhysicsBody>() == nullptr) adopt_solids(body, *child);
  }
}

void PhysicsSystem::remove(PhysicsBody& body) {
  if (!body.active_) return;
  body.active_ = false;
  bodies_.erase(std::find(bodies_.begin(), bodies_.end(), &body));
  if (body.link_ != nullptr) leave(*body.link_);
}

void PhysicsSystem::body_changed(PhysicsBody& body) {
  (void)body;  // the next step sees the new motion type and re-enters the body
}

void PhysicsSystem::add(Collider& collider) {
  if (collider.active_) return;
  collider.body_ = body_of(collider);
  if (!collider.trigger_) {
    if (collider.body_ != nullptr) {
      collider.body_->solids_.push_back(&collider);
      if (collider.body_->link_ != nullptr) collider.body_->link_->shapes_dirty = true;
    } else {
      StaticLink& s = make_static(collider);
      BodyLinks::enter_static(*bullet_, s);
      statics_.push_back(&s);
    }
  }
  zones_.add(collider);
}

void PhysicsSystem::remove(Collider& collider) {
  if (!collider.active_) return;
  if (!collider.trigger_) {
    if (collider.body_ != nullptr) {
      auto& solids = collider.body_->solids_;
      solids.erase(std::remove(solids.begin(), solids.end(), &collider), solids.end());
      if (collider.body_->link_ != nullptr) collider.body_->link_->shapes_dirty = true;
    } else if (collider.static_ != nullptr) {
      BodyLinks::leave_static(*bullet_, *collider.static_);
      statics_.erase(std::remove(statics_.begin(), statics_.end(), collider.static_), statics_.end());
    }
  }
  zones_.remove(collider);
}

}  // namespace tb
