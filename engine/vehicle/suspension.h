#pragma once
// A wheel's spring and damper: what it carries, from how far it is compressed. The
// figures are per kilogram of the vehicle's mass the wheel carries, so one setup
// suits a jeep and a bus.

namespace tb {

struct SpringSetup {
  float stiffness = 100.0f;  ///< N/m per kg carried
  float damping = 10.0f;     ///< N·s/m per kg carried
  float travel = 0.25f;      ///< metres it compresses before the bump stop
};

/// How far the spring sits into its travel at rest, metres: never more than its rest length.
float spring_sag(float stiffness, float rest_length);

/// Newtons the spring pushes with at `compression` metres (it was at `previous` one step
/// of `step` seconds before), carrying `share` kilograms: spring plus damper, a stiff
/// bump stop past the travel, never pulling and never more than a hard landing asks
/// (20 g), so a wheel a script puts into the ground lifts the body out, not fires it.
float suspension_load(const SpringSetup& setup, float compression, float previous, float step, float share);

}  // namespace tb
