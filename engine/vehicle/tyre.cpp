#include "engine/vehicle/tyre.h"

#include <algorithm>
#include <cmath>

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
  if (r.sinking != r.rolling) out += (r.sinking - r.rolling) * (1.0f - smoothstep(r.sinks_below, r.rides_from, speed));
  if (r.per_depth != 0.0f) out += r.per_depth * std::clamp(water_depth, 0.0f, 1.0f);
  return out;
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
