/*
 * Holds a camera behind and above a target, turning smoothly as the target turns. Going live joins
 * the vehicle system and leaving live quits it; follow() then places the camera for one frame.
 * Only the yaw is eased, while the position is rebuilt from the target each time, so the camera
 * never lags in distance. A pending snap makes the next follow take the target's heading at once.
 */
#include "engine/vehicle/vehicle_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/sim_math.h"
#include "engine/core/world.h"
#include "engine/vehicle/vehicle_system.h"

namespace tb {

namespace {

constexpr float pi = 3.14159265358979f;

// Brings an angle into the range from -pi up to but not including pi; 190 degrees becomes -170.
// The remainder can be negative, hence the added turn.
float wrap_pi(float a) {
  a = sim::fmod(a + pi, 2.0f * pi);
  if (a < 0.0f) a += 2.0f * pi;
  return a - pi;
}

}  // namespace

void VehicleCamera::describe(Describe<VehicleCamera>& d) {
  d.field("target", &VehicleCamera::target_);
  d.field("distance", &VehicleCamera::distance_);
  d.field("height", &VehicleCamera::height_);
  d.field("followRate", &VehicleCamera::follow_rate_);
}

void VehicleCamera::set_distance(float metres) {
  // Clamped before the comparison, so repeated negative values count as no change and write no
  // event.
  metres = std::max(metres, 0.0f);
  if (metres == distance_) return;
  distance_ = metres;
  journal_placement();
}

void VehicleCamera::set_height(float metres) {
  if (metres == height_) return;
  height_ = metres;
  journal_placement();
}

void VehicleCamera::journal_placement() {
  Journal& j = world().journal();
  if (!j.on()) return;
  j.event("follow_camera")
      .obj(object())
      .num("distance", static_cast<double>(distance_))
      .num("height", static_cast<double>(height_));
}

void VehicleCamera::set_target(ObjectHandle target) {
  target_ = target;
  snap_ = true;
}

void VehicleCamera::on_live_changed(bool now_live) {
  VehicleSystem* system = vehicle_system_of(world());
  if (system == nullptr) return;
  if (now_live) {
    snap_ = true;  // shown again after a cut-away: no swing from where it was left
    system->add(*this);
  } else {
    system->remove(*this);
  }
}

void VehicleCamera::follow(float dt) {
  const SceneObject* t = target_.get();
  // Without a target the camera stays put, and a pending snap waits until there is one.
  if (t == nullptr) return;
  const Vec3 at = t->world_position();
  Vec3 f = t->world_rotation() * Vec3(0.0f, 0.0f, 1.0f);
  f.y = 0.0f;
  // A target pointing straight up or down has no heading on the ground, so the present yaw is
  // kept.
  const float wanted = glm::length(f) > 1e-4f ? sim::atan2(f.x, f.z) : yaw_;
  // Moving further than the follow distance (at least 1 m) between two calls is taken as a
  // teleport, not driving.
  const bool jumped = glm::length(at - last_target_) > std::max(distance_, 1.0f);
  if (snap_ || jumped || follow_rate_ <= 0.0f) {
    yaw_ = wanted;
  } else {
    // Frame-rate independent: the same share of the gap closes per second.
    yaw_ = wrap_pi(yaw_ + wrap_pi(wanted - yaw_) * (1.0f - sim::exp(-follow_rate_ * dt)));
  }
  snap_ = false;
  last_target_ = at;

  const Vec3 eye = at + Vec3(-sim::sin(yaw_) * distance_, height_, -sim::cos(yaw_) * distance_);
  const Vec3 look = at - eye;
  const float flat = std::sqrt(look.x * look.x + look.z * look.z);
  // With the eye straight above or below the target there is no flat direction to look along, so
  // yaw_ decides which way is up on screen.
  const float look_yaw = flat > 1e-4f ? sim::atan2(look.x, look.z) : yaw_;
  const float pitch = sim::atan2(-look.y, flat);  // positive looks down
  SceneObject& o = object();
  o.set_world_position(eye);
  o.set_world_rotation(sim::angle_axis(look_yaw, Vec3(0.0f, 1.0f, 0.0f)) *
                       sim::angle_axis(pitch, Vec3(1.0f, 0.0f, 0.0f)));
}

}  // namespace tb
