/*
 * Turns a list of waypoints into steering, throttle and brake. Authored waypoints or a root's
 * children are resolved into one working list, and while live the driver is registered as a drive
 * source. Each drive call advances the route before aiming, because advancing also passes over
 * waypoints whose objects are gone.
 */
#include "engine/vehicle/ai_driver.h"

#include <algorithm>
#include <cmath>

#include "engine/core/sim_math.h"
#include "engine/core/world.h"
#include "engine/vehicle/vehicle_controller.h"

namespace tb {

namespace {

constexpr float half_pi = 1.57079632679f;
// Heading error, radians, that asks for full steering.
constexpr float full_steer_error = 0.44f;  // about 25 degrees
// Deceleration planned for the stop at the route's end, m/s².
constexpr float arrival_deceleration = 3.0f;

float flat_distance(const Vec3& a, const Vec3& b) {
  const float dx = a.x - b.x;
  const float dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

void AiDriver::describe(Describe<AiDriver>& d) {
  d.field("enabled", &AiDriver::enabled_);
  d.field("waypoints", &AiDriver::waypoints_);
  d.field("route", &AiDriver::route_root_);
  d.field("reachRadius", &AiDriver::reach_radius_);
  d.field("cruiseSpeed", &AiDriver::cruise_kmh_);
}

void AiDriver::set_enabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  world().journal().event("ai").obj(object()).boolean("enabled", enabled);
}

void AiDriver::set_route(std::vector<ObjectHandle> waypoints) {
  // Held as if authored, so a later binding of the scene keeps it.
  waypoints_ = std::move(waypoints);
  route_root_ = {};
  resolve();
}

VehicleController* AiDriver::vehicle() const { return object().find<VehicleController>(); }

// Explicit waypoints win over the root's children. Progress restarts at 0, and an empty result
// counts as finished, so the vehicle is held on the brake.
void AiDriver::resolve() {
  resolved_ = true;
  route_.clear();
  if (!waypoints_.empty()) {
    route_ = waypoints_;
  } else if (const SceneObject* root = route_root_.get()) {
    route_.reserve(root->children().size());
    for (const SceneObject* c : root->children()) route_.push_back(c->handle());
  }
  current_ = 0;
  finished_ = route_.empty();
}

void AiDriver::on_bound() { resolve(); }

void AiDriver::on_live_changed(bool now_live) {
  VehicleSystem* system = vehicle_system_of(world());
  if (system == nullptr) return;
  if (now_live) {
    // Going live again must not restart the route, hence the check.
    if (!resolved_) resolve();
    system->add(static_cast<DriveSource&>(*this));
  } else {
    system->remove(static_cast<DriveSource&>(*this));
  }
}

void AiDriver::advance_route(const Vec3& position) {
  Journal& j = world().journal();
  // Loops because one position may be within reach of several waypoints in a row. Returning with
  // the route unfinished means the current waypoint's object exists, which drive relies on.
  while (!finished_) {
    // A waypoint whose object is gone counts as reached.
    const SceneObject* wp = route_[static_cast<std::size_t>(current_)].get();
    if (wp != nullptr && flat_distance(wp->world_position(), position) > reach_radius_) return;
    if (static_cast<std::size_t>(current_) + 1 >= route_.size()) {
      finished_ = true;
      j.event("waypoint").obj(object()).integer("index", current_).boolean("finished", true);
      return;
    }
    ++current_;
    j.event("waypoint").obj(object()).integer("index", current_);
  }
}

void AiDriver::drive(float step) {
  (void)step;
  VehicleController* v = vehicle();
  if (v == nullptr) return;
  if (enabled_) advance_route(v->object().world_position());
  if (!enabled_ || finished_) {
    v->set_inputs(0.0f, 0.0f, 1.0f);
    return;
  }

  const SceneObject& me = v->object();
  const Vec3 pos = me.world_position();
  const Vec3 target = route_[static_cast<std::size_t>(current_)]->world_position();
  Vec3 heading = me.world_rotation() * Vec3(0.0f, 0.0f, 1.0f);
  heading.y = 0.0f;
  // A vehicle pointing almost straight up or down has no usable heading on the ground, and
  // normalizing it would divide by nearly zero.
  if (glm::length(heading) < 1e-4f) {
    v->set_inputs(0.0f, 0.0f, 1.0f);
    return;
  }
  heading = glm::normalize(heading);
  const Vec3 right = glm::cross(Vec3(0.0f, 1.0f, 0.0f), heading);
  const Vec3 to(target.x - pos.x, 0.0f, target.z - pos.z);
  // Signed angle to the target, positive to the right; 0.22 rad gives half steering.
  const float error = sim::atan2(glm::dot(to, right), glm::dot(to, heading));
  const float steer = std::clamp(error / full_steer_error, -1.0f, 1.0f);

  float wanted = std::min(cruise_kmh_, v->top_speed_kmh()) * mps_per_kmh;
  // An error of 45 degrees keeps 65 percent of the speed, 90 degrees or more keeps 30.
  wanted *= std::clamp(1.0f - 0.7f * std::fabs(error) / half_pi, 0.3f, 1.0f);
  if (static_cast<std::size_t>(current_) + 1 == route_.size()) {
    // Arrive slowly enough to stop inside the reach radius.
    const float left = std::max(glm::length(to) - reach_radius_, 0.0f);
    // With 6 m left this allows sqrt(2 * 3 * 6) + 1 = 7 m/s; the extra 1 keeps the target speed
    // above zero right up to the radius.
    wanted = std::min(wanted, std::sqrt(2.0f * arrival_deceleration * left) + 1.0f);
  }
  const float gap = wanted - v->forward_speed_kmh() * mps_per_kmh;  // m/s
  const float throttle = std::clamp(gap, 0.0f, 1.0f);
  // Up to 1.5 m/s too fast it only coasts; at 3.5 over, the brake is (3.5 - 1.5) * 0.3 = 0.6.
  const float brake = gap < -1.5f ? std::clamp((-gap - 1.5f) * 0.3f, 0.0f, 1.0f) : 0.0f;
  v->set_inputs(throttle, steer, brake);
}

}  // namespace tb
