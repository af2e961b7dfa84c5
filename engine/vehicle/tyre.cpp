/*
 * Works out the forces between one wheel and the ground. The stop functions give the force that
 * would halt the wheel's share of the mass, and tyre_forces then limits those wishes by brake,
 * resistance and grip, settling the forward force first because it decides how much sideways grip
 * is left. The other functions supply the steering limit, the ground axes, the point of action and
 * the visible rim speed.
 */
#include "engine/vehicle/tyre.h"

#include <algorithm>
#include <cmath>

#include "engine/core/sim_math.h"
#include "engine/physics/physics_system.h"

namespace tb {

namespace {
constexpr float least_side_left = 1.0f / 3.0f;

float smoothstep(float lo, float hi, float x) {
  const float t = std::clamp((x - lo) / (hi - lo), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}
}  // namespace

float ground_resistance(Surface surface, float water_depth, float speed) {
  const Resistance& r = surface_kind(surface).resistance;
  float out = r.rolling;
  // The full sinking figure holds at low speed and fades to the rolling one as the wheel gets up
  // to rides_from. Equal figures skip the blend, and with it the division by the speed range.
  if (r.sinking != r.rolling) out += (r.sinking - r.rolling) * (1.0f - smoothstep(r.sinks_below, r.rides_from, speed));
  if (r.per_depth != 0.0f) out += r.per_depth * std::clamp(water_depth, 0.0f, 1.0f);
  return out;
}

float side_grip_left(float used) {
  const float u = std::clamp(used, 0.0f, 1.0f);
  // Using 0.6 of the forward grip leaves 0.8 sideways; using all of it would leave nothing but for
  // the floor.
  return std::max(std::sqrt(1.0f - u * u), least_side_left);
}

TyreForces tyre_forces(const TyreInput& in) {
  TyreForces out;
  const float grip = tyre_friction * std::max(in.load, 0.0f);
  const float forward_grip = grip * std::clamp(in.traction, 0.0f, 1.0f);
  const float resist = std::max(in.resist, 0.0f);
  // Resistance moves the drive towards the stopping force but not past it. With drive 500 and stop
  // -200, a resist of 300 leaves 200, while 1000 gives exactly -200.
  float along = in.drive + std::clamp(in.stop - in.drive, -resist, resist);
  out.spinning = std::fabs(along) > forward_grip;
  along = std::clamp(along, -forward_grip, forward_grip);
  out.along = along;
  // Without forward grip the tyre counts as fully used, which also avoids dividing by zero.
  const float used = forward_grip > 0.0f ? std::fabs(along) / forward_grip : 1.0f;
  const float side = grip * std::clamp(in.side_grip, 0.0f, 1.0f) * side_grip_left(used);
  out.across = std::clamp(in.side_stop, -side, side);
  return out;
}

namespace {
constexpr float side_response = 0.5f;     // share of a sideways slide the tyres take out in one step
constexpr float roll_influence = 0.2f;    // of the tyre forces' lever about the centre of mass
constexpr float free_spin_speed = 12.0f;  // m/s at the rim
}  // namespace

float steer_lock(float max_steer_degrees, float wheelbase, float cornering, float speed) {
  float lock = max_steer_degrees;
  if (speed > 1.0f) {
    const float limit =
        glm::degrees(sim::atan(std::max(wheelbase, 0.1f) * std::max(cornering, 0.0f) / (speed * speed)));
    lock = std::min(lock, limit);
  }
  return lock;
}

TyreAxes tyre_axes(const Quat& rotation, const Vec3& normal, float steer_degrees) {
  const float a = glm::radians(steer_degrees);
  const Vec3 f0 = rotation * Vec3(sim::sin(a), 0.0f, sim::cos(a));
  Vec3 f = f0 - normal * glm::dot(normal, f0);
  const float fl = glm::length(f);
  // A heading almost along the normal has no usable direction on the ground, so the unprojected
  // one stands in.
  f = fl > 1e-5f ? f / fl : f0;
  return TyreAxes{f, glm::cross(normal, f)};
}

float stop_force(float share, float speed, float slope, float step) {
  return -share * (speed / step + gravity_y * slope);
}

float side_stop_force(float share, float speed, float slope, float step) {
  return -share * (speed * side_response / step + gravity_y * slope);
}

Vec3 tyre_force_point(const Vec3& contact, const Vec3& centre_of_mass, const Vec3& up) {
  // Moves the point up 0.8 of the height to the centre of mass, leaving a fifth of the lever.
  return contact + up * ((1.0f - roll_influence) * glm::dot(centre_of_mass - contact, up));
}

float rim_speed(float ground_speed, bool spinning, float throttle, float forward_slip) {
  // The throttle's sign carries over, so a wheel spinning in reverse turns backwards against the
  // ground.
  const float slip = spinning ? throttle * std::min(forward_slip, free_spin_speed) : 0.0f;
  return ground_speed + slip;
}

}  // namespace tb
