#include "engine/vehicle/vehicle_model.h"

#include <algorithm>
#include <cmath>

namespace tb {

namespace {

// The softness of each curve: how far past normal slip the grip halves. A late peak
// forward costs little force (the wheel spins up to it, as mud's lugs bite); sideways
// it lets the tyre slide.
constexpr float traction_softness = 100.0f;
constexpr float side_softness = 5.3f;

float grip_from_slip(float slip, float softness) {
  const float s = std::max(slip, normal_extremum_slip);
  return (normal_extremum_slip + softness) / (s + softness);
}

}  // namespace

float traction_from_slip(float forward_extremum_slip) {
  return grip_from_slip(forward_extremum_slip, traction_softness);
}

float side_grip_from_slip(float sideways_extremum_slip) {
  return grip_from_slip(sideways_extremum_slip, side_softness);
}

}  // namespace tb
