/*
 * Watches a vehicle each physics step and, when it has lain over too long or left the world, sets
 * it back on the route. physics_step() keeps the lying timer and compares the body's out-of-world
 * count with the last one seen; either trigger ends in recover(), which can also be called
 * directly. recover() finds the vehicle's distance along the route, has route_point() turn a
 * slightly shorter distance into a ground point and heading, and places the body there at rest.
 */
#include "engine/vehicle/vehicle_recovery.h"

#include <algorithm>
#include <cmath>

#include "engine/core/sim_math.h"
#include "engine/core/world.h"
#include "engine/physics/body.h"
#include "engine/physics/route.h"
#include "engine/physics/terrain.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_system.h"
#include "engine/vehicle/vehicle_wheel.h"

namespace tb {

namespace {

// Above the ground as it is put down, metres: it settles onto its springs.
constexpr float drop_height = 0.05f;

// Height of the vehicle's origin over flat ground with its wheels resting on it: the
// lowest wheel's bottom, in the vehicle's own frame, under the origin.
float ride_height(const VehicleController& vehicle) {
  // Measured in the vehicle's own axes, so the result is the same while it lies on its roof. A
  // wheel centre at y = -0.3 with radius 0.4 has its bottom at -0.7, giving a height of 0.7.
  const Pose pose = vehicle.object().world_pose();
  float lowest = 0.0f;
  bool any = false;
  for (const Ref<VehicleWheel>& ref : vehicle.wheels()) {
    const VehicleWheel* wheel = ref.get();
    if (wheel == nullptr) continue;
    const Vec3 local = glm::conjugate(pose.rotation) * (wheel->object().world_position() - pose.position);
    const float bottom = local.y - wheel->radius();
    lowest = any ? std::min(lowest, bottom) : bottom;
    any = true;
  }
  return any ? -lowest : 0.0f;
}

}  // namespace

void VehicleRecovery::describe(Describe<VehicleRecovery>& d) {
  d.field("recoveryTime", &VehicleRecovery::recovery_time_, FloatRange{0.0f, 3600.0f, true});
}

bool route_point(const Terrain& terrain, float along, Vec3& position, Vec3& heading) {
  // Distances are measured flat, in x and z, and height comes from the terrain at the end. With
  // points 10 m and then 15 m apart, along = 14 passes the first stretch and lands 4/15 of the way
  // into the second.
  const Route* route = terrain.route();
  if (route == nullptr || route->size() < 2) return false;
  const auto& points = route->object().children();
  along = std::max(along, 0.0f);
  float walked = 0.0f;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const Vec3 a = points[i]->world_position();
    const Vec3 b = points[i + 1]->world_position();
    const Vec2 ab(b.x - a.x, b.z - a.z);
    const float len = std::sqrt(ab.x * ab.x + ab.y * ab.y);
    // Points on top of each other give no direction, and dividing by their distance would fail.
    if (len <= 1e-4f) continue;
    const bool last = i + 2 == points.size();
    if (walked + len >= along || last) {
      const float t = std::clamp((along - walked) / len, 0.0f, 1.0f);
      const float x = a.x + ab.x * t;
      const float z = a.z + ab.y * t;
      position = Vec3(x, terrain.height_at(x, z), z);
      heading = Vec3(ab.x / len, 0.0f, ab.y / len);
      return true;
    }
    walked += len;
  }
  return false;
}

void VehicleRecovery::on_live_changed(bool now_live) {
  lying_for_ = 0.0f;
  counting_ = false;
  // Takes over the current count, so a departure from before this moment does not set off a
  // recovery.
  if (const PhysicsBody* body = object().find<PhysicsBody>()) left_world_seen_ = body->times_out_of_world();
  VehicleSystem* system = vehicle_system_of(world());
  if (system == nullptr) return;
  if (now_live) {
    system->add(*this);
  } else {
    system->remove(*this);
  }
}

void VehicleRecovery::physics_step(float step) {
  const PhysicsBody* body = object().find<PhysicsBody>();
  if (body == nullptr) return;
  if (body->times_out_of_world() != left_world_seen_) {
    // Stored before recover(), which can return early without storing it; otherwise a failed
    // attempt would be repeated every step.
    left_world_seen_ = body->times_out_of_world();
    recover("out_of_world");
    return;
  }
  // Held by a script (kinematic, or its height frozen): where it lies is the story's.
  if (body->kinematic() || (body->constraints() & constraint::position_y) != 0) {
    lying_for_ = 0.0f;
    return;
  }
  const Vec3 up = object().world_rotation() * Vec3(0.0f, 1.0f, 0.0f);
  if (up.y >= lying_up) {
    lying_for_ = 0.0f;
    counting_ = false;
    return;
  }
  // The first step it is seen lying counts from there, so the wait is the authored time
  // to the step.
  if (counting_) lying_for_ += step;
  counting_ = true;
  // The small margin absorbs rounding from adding up many steps, which could delay recovery by one
  // step. If recover() fails, it has already cleared the timer, so the next try comes after
  // another full wait.
  if (lying_for_ + 1e-4f >= recovery_time_) recover("rolled");
}

bool VehicleRecovery::recover(std::string_view reason) {
  lying_for_ = 0.0f;
  counting_ = false;
  const Terrain* terrain = live_terrain(world());
  PhysicsBody* body = object().find<PhysicsBody>();
  const VehicleController* vehicle = object().find<VehicleController>();
  if (terrain == nullptr || body == nullptr || vehicle == nullptr) return false;
  const Vec3 at = object().world_position();
  float along = 0.0f;
  float across = 0.0f;
  terrain->locate(at.x, at.z, along, across);
  Vec3 ground;
  Vec3 heading;
  // Near the start the distance can go negative, as 2 - 4 = -2; route_point() then uses the start
  // of the route. Nothing has been moved yet, so failing here leaves the vehicle as it lies.
  if (!route_point(*terrain, along - back_along, ground, heading)) return false;
  const Vec3 position = ground + Vec3(0.0f, ride_height(*vehicle) + drop_height, 0.0f);
  body->set_velocity(Vec3(0.0f));
  body->set_angular_velocity(Vec3(0.0f));
  object().set_world_position(position);
  // Forward is +Z, hence x before z: a heading along +Z gives no turn, one along +X a quarter
  // turn. Building the rotation from yaw alone also sets the vehicle upright.
  object().set_world_rotation(sim::angle_axis(sim::atan2(heading.x, heading.z), Vec3(0.0f, 1.0f, 0.0f)));
  left_world_seen_ = body->times_out_of_world();
  world().journal().event("recover").obj(object()).vec("position", position, 3).str("reason", reason);
  return true;
}

}  // namespace tb
