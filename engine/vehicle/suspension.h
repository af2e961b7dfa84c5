#pragma once
// A wheel's spring and damper: what it carries, from how far it is compressed, and
// which way it pushes. The figures are per kilogram of the vehicle's mass the wheel
// carries, so one setup suits a jeep and a bus.
#include "engine/core/math.h"

namespace tb {

struct SpringSetup {
  float stiffness = 100.0f;  ///< N/m per kg carried
  float damping = 10.0f;     ///< N·s/m per kg carried
  float travel = 0.25f;      ///< metres it compresses before the bump stop
};

/// How far the spring sits into its travel at rest, metres: never more than its rest length.
float spring_sag(float stiffness, float rest_length);

/// How far the spring is compressed, metres (0 with the wheel off the ground), when the
/// ray cast from the spring's top down through its `rest_length` and the wheel's
/// `radius` met the ground `fraction` of the way along.
float spring_compression(float rest_length, float radius, float fraction);

/// Newtons the spring pushes with at `compression` metres (it was at `previous` one step
/// of `step` seconds before), carrying `share` kilograms: spring plus damper, a stiff
/// bump stop past the travel, never pulling and never more than a hard landing asks
/// (20 g), so a wheel a script puts into the ground lifts the body out, not fires it.
float suspension_load(const SpringSetup& setup, float compression, float previous, float step, float share);

/// Which way the spring pushes the body (unit): along the ground's `normal`, except that
/// on a face steeper than about 30 degrees to the body's `up` met head on (its normal
/// against `travel`, the flat way the wheel goes) the part against the travel is dropped,
/// as a strut's travel lifts a wheel over a step instead of firing the body back off it.
Vec3 spring_direction(const Vec3& normal, const Vec3& up, const Vec3& travel);

}  // namespace tb
