#include "engine/vehicle/tyre.h"

#include <algorithm>
#include <cmath>

namespace tb {

namespace {
constexpr float firm_resistance = 0.015f;
constexpr float light_mud_resistance = 0.01f;
constexpr float mud_riding = 0.06f;        // a wheel on top of deep mud
constexpr float mud_sinking = 0.59f;       // a wheel down in it
constexpr float mud_sinks_below = 1.4f;    // m/s
constexpr float mud_rides_from = 2.5f;     // m/s
constexpr float water_resistance = 0.12f;  // per metre of depth
constexpr float least_side_left = 1.0f / 3.0f;

float smoothstep(float lo, float hi, float x) {
  const float t = std::clamp((x - lo) / (hi - lo), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}
}  // namespace

float ground_resistance(Surface surface, float water_depth, float speed) {
  switch (surface) {
    case Surface::mud:
      return mud_riding + (mud_sinking - mud_riding) * (1.0f - smoothstep(mud_sinks_below, mud_rides_from, speed));
    case Surface::light_mud:
      return light_mud_resistance;
    case Surface::water:
      return firm_resistance + water_resistance * std::clamp(water_depth, 0.0f, 1.0f);
    default:
      return firm_resistance;
  }
}

float side_grip_left(float used) {
  const float u = std::clamp(used, 0.0f, 1.0f);
  return std::max(std::sqrt(1.0f - u * u), least_side_left);
}

TyreForces tyre_forces(const TyreInput& in) {
  TyreForces out;
  const float grip = tyre_friction * std::max(in.load, 0.0f);
  const float forward_grip = grip * std::clamp(in.traction, 0.0f, 1.0f);
  const float resist = std::max(in.resist, 0.0f);
  float along = in.drive + std::clamp(in.stop - in.drive, -resist, resist);
  out.spinning = std::fabs(along) > forward_grip;
  along = std::clamp(along, -forward_grip, forward_grip);
  out.along = along;
  const float used = forward_grip > 0.0f ? std::fabs(along) / forward_grip : 1.0f;
  const float side = grip * std::clamp(in.side_grip, 0.0f, 1.0f) * side_grip_left(used);
  out.across = std::clamp(in.side_stop, -side, side);
  return out;
}

}  // namespace tb
