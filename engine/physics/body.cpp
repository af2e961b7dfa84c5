/*
 * Keeps a body's settings and its summed forces, and tells the physics system when the body comes,
 * goes or changes between held and free. The setters return early on an unchanged value, so the
 * journal records real changes only. The checks of authored values for bodies and colliders are
 * here too, sharing two small helpers, as is the journal entry for an object's placement.
 */
#include "engine/physics/body.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/body_links.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"

namespace tb {

void PhysicsBody::describe(Describe<PhysicsBody>& d) {
  // A body far lighter than any in a level meets forces the solver cannot settle.
  d.field("mass", &PhysicsBody::mass_, FloatRange{0.01f, 1e6f});
  d.field("drag", &PhysicsBody::drag_, FloatRange{0.0f, 1000.0f});
  d.field("angularDrag", &PhysicsBody::angular_drag_, FloatRange{0.0f, 1000.0f});
  d.field("kinematic", &PhysicsBody::kinematic_);
  d.field("useGravity", &PhysicsBody::use_gravity_);
  d.field("interpolation", &PhysicsBody::interpolation_);
  d.field("constraints", &PhysicsBody::constraints_);
  d.field("breakImpulse", &PhysicsBody::break_impulse_, FloatRange{0.0f, 100000.0f, true});
  d.field("feelsHits", &PhysicsBody::feels_hits_);
  d.check(&PhysicsBody::check_authored);
}

void PhysicsBody::set_drag(float drag) {
  if (drag == drag_) return;
  drag_ = drag;
  world().journal().event("drag").obj(object()).num("value", static_cast<double>(drag));
}

void PhysicsBody::set_kinematic(bool kinematic) {
  if (kinematic == kinematic_) return;
  kinematic_ = kinematic;
  // A held body has no motion to resume: released, it starts from rest.
  if (kinematic) {
    velocity_ = Vec3(0.0f);
    angular_velocity_ = Vec3(0.0f);
  }
  // Comes after the flag and the velocities are set, so the physics system is handed the body in
  // its new state.
  if (active_) physics_of(world()).body_changed(*this);
  world().journal().event("kinematic").obj(object()).boolean("value", kinematic);
}

void PhysicsBody::set_interpolation(Interpolation mode) {
  if (mode == interpolation_) return;
  interpolation_ = mode;
  world()
      .journal()
      .event("interpolation")
      .obj(object())
      .str("value", mode == Interpolation::none ? "none" : "interpolate");
}

void PhysicsBody::set_constraints(std::int32_t mask) {
  if (mask == constraints_) return;
  constraints_ = mask;
  world().journal().event("constraints").obj(object()).integer("value", mask);
}

void PhysicsBody::add_force_at(const Vec3& force, const Vec3& point) {
  force_ += force;
  // A force off the centre also turns the body: 10 along +Z, applied 1 m along +X from the centre,
  // adds a torque of -10 about Y. Both sums grow with each call, so several forces combine.
  torque_ += glm::cross(point - centre_of_mass(), force);
}

Vec3 PhysicsBody::centre_of_mass() const {
  const Pose pose = object().world_pose();
  // The link's centre is an offset in the body's own frame, so it is rotated before the position
  // is added. Without a link the object's origin serves as the centre.
  return link_ != nullptr ? pose.position + pose.rotation * link_centre(*link_) : pose.position;
}

namespace {

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Returns false so that a check can fill in both texts and fail in a single return statement.
bool bad(std::string& field, std::string& message, const char* name, const char* what) {
  field = name;
  message = what;
  return false;
}

}  // namespace

bool PhysicsBody::check_authored(std::string& field, std::string& message) const {
  // The finite test is needed beside the range test: NaN <= 0 is false, so NaN would pass the
  // range alone. The first bad field ends the check, and only that one is reported.
  if (!std::isfinite(mass_) || mass_ <= 0.0f) return bad(field, message, "mass", "must be a number above 0");
  if (!std::isfinite(drag_) || drag_ < 0.0f) return bad(field, message, "drag", "must be a number of 0 or more");
  if (!std::isfinite(angular_drag_) || angular_drag_ < 0.0f) {
    return bad(field, message, "angularDrag", "must be a number of 0 or more");
  }
  return true;
}

bool Collider::check_authored(std::string& field, std::string& message) const {
  // A size of 0 is accepted, while the centre below may also be negative, being an offset.
  if (!finite(size_) || size_.x < 0.0f || size_.y < 0.0f || size_.z < 0.0f) {
    return bad(field, message, "size", "must be finite numbers of 0 or more");
  }
  if (!std::isfinite(radius_) || radius_ < 0.0f) return bad(field, message, "radius", "must be a number of 0 or more");
  if (!finite(center_)) return bad(field, message, "center", "must be finite numbers");
  return true;
}

void journal_placement(const SceneObject& object) {
  Journal& j = object.world().journal();
  // Skips the pose and the conversion to Euler angles when nobody records them.
  if (!j.on()) return;
  const Pose pose = object.world_pose();
  j.event("place")
      .obj(object)
      .vec("position", pose.position, 3)
      .vec("rotation", euler_degrees_from_quat(pose.rotation), 3);
}

void PhysicsBody::on_live_changed(bool now_live) {
  // Looked up on each change instead of being kept, so the body needs no earlier step to bind it
  // to the system.
  PhysicsSystem* physics = world().find_service<PhysicsSystem>();
  if (physics == nullptr) return;  // a world without physics: the body is only data
  if (now_live) {
    physics->add(*this);
  } else {
    physics->remove(*this);
  }
}

}  // namespace tb
