#include "engine/vehicle/vehicle_model.h"

#include <algorithm>
#include <cmath>

namespace tb {

namespace {

// How quickly full side grip kills a sideways slide, per second: fast enough that
// a car on normal ground goes where it points, slow enough to read as tyres.
constexpr float side_bleed_rate = 12.0f;

// The softness of each curve: how far past normal slip the grip halves.
constexpr float traction_softness = 7.7f;
constexpr float side_softness = 1.0f;

float grip_from_slip(float slip, float softness) {
  const float s = std::max(slip, normal_extremum_slip);
  return (normal_extremum_slip + softness) / (s + softness);
}

}  // namespace

float traction_from_slip(float forward_extremum_slip) {
  return grip_from_slip(forward_extremum_slip, traction_softness);
}

float side_grip_from_slip(float sideways_extremum_slip) { return grip_from_slip(sideways_extremum_slip, side_softness); }

DriveStep drive_step(const VehicleTuning& tuning, const DriveCommand& command, const Grip& grip, const Vec3& forward,
                     const Vec3& velocity, float step) {
  const Vec3 up(0.0f, 1.0f, 0.0f);
  const float top = std::max(tuning.top_speed_kmh, 0.0f) * mps_per_kmh;
  const float reverse = std::clamp(tuning.reverse_speed_kmh, 0.0f, std::max(tuning.top_speed_kmh, 0.0f)) * mps_per_kmh;
  const float throttle = std::clamp(command.throttle, -1.0f, 1.0f);
  const float steering = std::clamp(command.steering, -1.0f, 1.0f);
  const float brake = std::clamp(command.brake, 0.0f, 1.0f);
  const float traction = std::clamp(grip.traction, 0.0f, 1.0f);

  // Turn first. The tyres carry the velocity round with the heading as far as their
  // side grip goes; what they do not carry is a slide, bled off below.
  DriveStep out;
  const float along = glm::dot(velocity, forward);
  if (steering != 0.0f) {
    const float steer_angle = glm::radians(std::clamp(tuning.max_steer_degrees, 1.0f, 80.0f));
    const float tightest_radius = std::max(tuning.wheelbase, 0.1f) / std::tan(steer_angle);
    const float rate_cap = glm::radians(std::max(tuning.max_turn_rate, 0.0f));
    const float speed = std::fabs(along);
    float rate = speed / tightest_radius;
    rate = std::min(rate, rate_cap);
    if (speed > 0.0f) rate = std::min(rate, std::max(tuning.cornering, 0.0f) / speed);
    rate *= steering;
    if (along < 0.0f) rate = -rate;  // backing up swings the nose the other way
    out.turn_degrees = glm::degrees(rate * step);
  }
  const float turn = glm::radians(out.turn_degrees);
  const float side_grip = std::clamp(grip.side, 0.0f, 1.0f);
  const Vec3 fwd = glm::angleAxis(turn, up) * forward;
  const Vec3 right = glm::cross(up, fwd);

  const Vec3 flat = glm::angleAxis(turn * side_grip, up) * Vec3(velocity.x, 0.0f, velocity.z);
  const float flat_before = glm::length(flat);
  float s = glm::dot(flat, fwd);
  float lat = glm::dot(flat, right);

  if (command.engine_running && throttle != 0.0f) {
    const float dv = throttle * tuning.acceleration * traction * step;
    if (dv > 0.0f && s < top) s = std::min(s + dv, top);
    if (dv < 0.0f && s > -reverse) s = std::max(s + dv, -reverse);
  }
  if (brake > 0.0f) {
    const float dv = brake * tuning.braking * traction * step;
    s = s > 0.0f ? std::max(0.0f, s - dv) : std::min(0.0f, s + dv);
  }
  // A top speed lowered under the current speed (deep water) slows the vehicle
  // firmly instead of snapping it.
  const float limit_dv = tuning.braking * step;
  if (s > top) s = std::max(top, s - limit_dv);
  if (s < -reverse) s = std::min(-reverse, s + limit_dv);

  lat *= std::exp(-side_bleed_rate * side_grip * step);

  Vec3 flat_after = fwd * s + right * lat;
  // While turning, the forward part regains speed before the slide has bled off;
  // over the ground the drive still never adds speed beyond the limit.
  const float cap = std::max(std::max(top, reverse), flat_before);
  const float flat_speed = glm::length(flat_after);
  if (flat_speed > cap) flat_after *= cap / flat_speed;

  out.velocity = Vec3(flat_after.x, velocity.y, flat_after.z);
  out.forward_speed = glm::dot(flat_after, fwd);
  return out;
}

}  // namespace tb
