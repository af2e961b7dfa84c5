#include "engine/vehicle/route_driver.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/sim_math.h"
#include "engine/physics/body.h"
#include "engine/vehicle/vehicle_controller.h"

namespace tb {

namespace {

constexpr float sample_metres = 5.0f;
constexpr float progress_metres = 1.0f;   // what counts as getting somewhere
constexpr float kmh_per_throttle = 8.0f;  // speed short of the wanted one that asks for full throttle
constexpr float brake_margin_kmh = 6.0f;  // over the wanted speed before it brakes

Vec3 flat_unit(Vec3 v) {
  v.y = 0.0f;
  const float len = sim::hypot(v.x, v.z);
  return len > 1e-4f ? v / len : Vec3(0.0f);
}

}  // namespace

void RouteDriver::set_route(const SceneObject& route_root) {
  follower_.set_route(route_root);
  watching_ = false;
  reversing_ = false;
}

void RouteDriver::clear() {
  follower_.clear();
  watching_ = false;
  reversing_ = false;
}

float RouteDriver::wanted_kmh(const VehicleController& vehicle, float along) const {
  const float top = vehicle.top_speed_kmh();
  const SceneObject& o = vehicle.object();
  const Vec3 heading = flat_unit(o.transform_direction({0, 0, 1}));
  // The sharpest turn from the present heading within the lookahead.
  float sharpest = 0.0f;
  for (float d = 0.0f; d < settings_.bend_lookahead; d += sample_metres) {
    const Vec3 leg = flat_unit(follower_.point_at(along + d + sample_metres) - follower_.point_at(along + d));
    sharpest = std::max(sharpest, sim::acos(std::clamp(glm::dot(heading, leg), -1.0f, 1.0f)));
  }
  const float bend = std::clamp(sharpest / 1.5707963f, 0.0f, 1.0f);
  // On low grip a bend holds the car at a lower speed: the sideways force goes as v^2.
  const float side = vehicle.grip().side;
  const float bend_kmh = settings_.slowest_bend_kmh * (side < settings_.low_grip ? std::sqrt(side) : 1.0f);
  float wanted = top + (std::min(bend_kmh, top) - top) * bend;
  // Nose down a steep slope: easy on the throttle.
  const float pitch = glm::degrees(sim::asin(std::clamp(-o.transform_direction({0, 0, 1}).y, -1.0f, 1.0f)));
  if (pitch > settings_.steep_degrees) wanted = std::min(wanted, settings_.descent_kmh);
  return wanted;
}

void RouteDriver::catch_slide(const VehicleController& vehicle, RouteInput& in) const {
  const PhysicsBody* body = vehicle.body();
  if (body == nullptr) return;
  const SceneObject& o = vehicle.object();
  const Vec3 travel = flat_unit(body->velocity());
  const Vec3 heading = flat_unit(o.transform_direction({0, 0, 1}));
  if (vehicle.forward_speed_kmh() < 10.0f || glm::dot(travel, heading) <= 0.0f) return;
  const float off = glm::dot(travel, flat_unit(o.transform_direction({1, 0, 0})));  // sine of the slide angle
  if (std::fabs(off) < sim::sin(glm::radians(settings_.slide_degrees))) return;
  // Off the power and the front wheels along the way it is going: the tail comes back in.
  const float lock = sim::sin(glm::radians(vehicle.tuning().max_steer_degrees));
  in.steer = std::round(std::clamp(off / lock, -1.0f, 1.0f) * 20.0f) / 20.0f;
  in.throttle = 0.0f;
  in.brake = 0.0f;
}

RouteInput RouteDriver::drive(const VehicleController& vehicle, double now) {
  if (follower_.empty()) return {};
  const SceneObject& o = vehicle.object();
  RouteInput in = follower_.steer(o);
  const float along = follower_.progress(o.world_position());

  if (reversing_) {
    if (now < reverse_until_) return {-1.0f, reverse_steer_, 0.0f};
    reversing_ = false;
    watching_ = false;
  }
  // A story that moves the vehicle (a marker, a skip) starts the watch afresh.
  if (!watching_ || std::fabs(along - best_) > 50.0f) {
    watching_ = true;
    watch_start_ = now;
    best_ = along;
  }
  if (along > best_ + progress_metres) {
    best_ = along;
    watch_start_ = now;
  } else if (now - watch_start_ >= settings_.stuck_seconds) {
    // Back off with the wheel the other way, so the next try comes in at another angle.
    reversing_ = true;
    reverse_until_ = now + settings_.reverse_seconds;
    reverse_steer_ = in.steer > 0.0f ? -1.0f : 1.0f;
    return {-1.0f, reverse_steer_, 0.0f};
  }

  const float wanted = wanted_kmh(vehicle, along);
  const float speed = vehicle.forward_speed_kmh();
  in.throttle = std::clamp((wanted - speed) / kmh_per_throttle, 0.0f, 1.0f);
  in.brake =
      speed > wanted + brake_margin_kmh ? std::clamp((speed - wanted - brake_margin_kmh) / 20.0f, 0.0f, 1.0f) : 0.0f;
  if (vehicle.grip().side < settings_.low_grip && speed > settings_.low_grip_kmh) {
    // Full power spends all of a wheel's grip forward and lets the tail out. Slower than
    // this (mud), power is what keeps it going.
    in.throttle = std::min(in.throttle, settings_.low_grip_throttle);
    in.brake = std::min(in.brake, settings_.low_grip_throttle);
  }
  catch_slide(vehicle, in);
  // Quantised like the steering, so small changes of speed send no new input.
  in.throttle = std::round(in.throttle * 20.0f) / 20.0f;
  in.brake = std::round(in.brake * 20.0f) / 20.0f;
  return in;
}

}  // namespace tb
