/*
 * Declares a wheel's authored fields with their ranges, checks them, journals changes of grip and
 * turns rim speed into the angles that get drawn. Only the slips are stored; traction and side
 * grip are worked out from them at each call, so a setter has no derived value to refresh.
 */
#include "engine/vehicle/vehicle_wheel.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/sim_math.h"
#include "engine/core/world.h"
#include "engine/vehicle/vehicle_model.h"

namespace tb {

void VehicleWheel::describe(Describe<VehicleWheel>& d) {
  // Past these the wheel's cast reaches far beyond the ground, or the spring no step
  // can hold, and the first physics step never ends.
  d.field("forwardExtremumSlip", &VehicleWheel::forward_slip_, FloatRange{0.0f, 100.0f});
  d.field("sidewaysExtremumSlip", &VehicleWheel::sideways_slip_, FloatRange{0.0f, 100.0f});
  d.field("radius", &VehicleWheel::radius_, FloatRange{0.0f, 10.0f, true});
  d.field("steers", &VehicleWheel::steers_);
  d.field("suspensionRestLength", &VehicleWheel::rest_length_, FloatRange{0.0f, 10.0f});
  d.field("suspensionTravel", &VehicleWheel::travel_, FloatRange{0.0f, 10.0f});
  d.field("suspensionStiffness", &VehicleWheel::stiffness_, FloatRange{0.0f, 1e6f});
  d.field("suspensionDamping", &VehicleWheel::damping_, FloatRange{0.0f, 1e6f});
  d.check(&VehicleWheel::check_authored);
}

// Stops at the first bad field and names it; both strings are left untouched when all is well.
bool VehicleWheel::check_authored(std::string& field, std::string& message) const {
  const std::pair<const char*, float> values[] = {
      {"forwardExtremumSlip", forward_slip_}, {"sidewaysExtremumSlip", sideways_slip_},
      {"suspensionRestLength", rest_length_}, {"suspensionTravel", travel_},
      {"suspensionStiffness", stiffness_},    {"suspensionDamping", damping_}};
  for (const auto& [name, v] : values) {
    // NaN compares false with everything, so v < 0 alone would let it through.
    if (!std::isfinite(v) || v < 0.0f) {
      field = name;
      message = "must be a number of 0 or more";
      return false;
    }
  }
  if (!std::isfinite(radius_) || radius_ <= 0.0f) {
    field = "radius";
    message = "must be a number above 0";
    return false;
  }
  return true;
}

void VehicleWheel::set_forward_extremum_slip(float slip) {
  // Setting the same value again writes no journal line, so callers may set it every step.
  if (slip == forward_slip_) return;
  forward_slip_ = slip;
  journal_grip();
}

void VehicleWheel::set_sideways_extremum_slip(float slip) {
  if (slip == sideways_slip_) return;
  sideways_slip_ = slip;
  journal_grip();
}

void VehicleWheel::journal_grip() {
  Journal& j = world().journal();
  if (!j.on()) return;
  j.event("grip")
      .obj(object())
      .num("forward", static_cast<double>(forward_slip_))
      .num("sideways", static_cast<double>(sideways_slip_));
}

float VehicleWheel::traction() const { return traction_from_slip(forward_slip_); }
float VehicleWheel::side_grip() const { return side_grip_from_slip(sideways_slip_); }

void VehicleWheel::roll(float rim_speed, float steer_degrees, float step) {
  // The floor of 1 cm keeps the division below finite.
  const float r = std::max(radius_, 0.01f);
  // Angle is distance over radius: 8 m/s for 0.02 s on a 0.4 m wheel is 0.16 / 0.4 = 0.4 rad,
  // about 22.9 degrees.
  const float turned = glm::degrees(rim_speed * step / r);
  spin_degrees_ = sim::fmod(spin_degrees_ + turned, 360.0f);
  // Rolling back from 10 by 22.9 degrees gives -12.9, which becomes 347.1.
  if (spin_degrees_ < 0.0f) spin_degrees_ += 360.0f;
  // A tiny negative angle such as -0.000001 plus 360 rounds to exactly 360 in a float, which is
  // outside [0, 360).
  if (spin_degrees_ >= 360.0f) spin_degrees_ = 0.0f;
  steer_degrees_ = steers_ ? steer_degrees : 0.0f;
}

}  // namespace tb
