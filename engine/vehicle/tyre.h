#pragma once
// A tyre on the ground: what the ground asks to roll through it, and which forces the
// tyre passes within its grip. Plain functions of their inputs.
#include "engine/core/math.h"
#include "engine/physics/surfaces.h"

namespace tb {

/// A tyre's grip on firm ground, times its load.
inline constexpr float tyre_friction = 0.8f;

/// What the ground under a wheel asks to roll through it, times the wheel's load, at
/// `speed` m/s over it; `water_depth` is the metres of water at the wheel. Each kind's
/// figures are its row of the surface table (surfaces.h).
float ground_resistance(Surface surface, float water_depth, float speed);

/// One tyre's forces for one step, newtons; along is positive ahead, across to the right.
struct TyreInput {
  float load = 0.0f;       ///< pressing the tyre on the ground
  float drive = 0.0f;      ///< the drivetrain's push through this wheel, along its heading
  float resist = 0.0f;     ///< the most the brake and the ground's resistance hold
  float stop = 0.0f;       ///< what would bring the wheel's share to rest along its heading in the step
  float side_stop = 0.0f;  ///< what would take out the wheel's share of its sideways slide in the step
  float traction = 1.0f;   ///< 0 to 1, from the forward friction curve
  float side_grip = 1.0f;  ///< 0 to 1, from the sideways friction curve
};

struct TyreForces {
  float along = 0.0f;
  float across = 0.0f;
  bool spinning = false;  ///< the drive or the brake asked more than the grip
};

/// The share of a tyre's sideways grip left while it passes `used` (0 to 1) of its
/// forward grip: the friction circle, never below a third, so a wheel spinning under
/// power still steers a little but lets its end of the vehicle slide.
float side_grip_left(float used);

/// Brakes and rolling resistance hold like static friction: up to their limit they take
/// out whatever would move the wheel along its heading (its speed, the drive, the pull
/// of a slope), so a braked vehicle on a hill stays put. Sideways the tyre takes out the
/// slide within what the forward force leaves of its grip.
TyreForces tyre_forces(const TyreInput& in);

/// The most a steered wheel turns at `speed` m/s, degrees: the authored lock, eased off
/// above 1 m/s so that a full lock never asks more than the tyres' cornering limit
/// (`cornering` m/s² on a `wheelbase` of that many metres).
float steer_lock(float max_steer_degrees, float wheelbase, float cornering, float speed);

/// The ground's own axes at a wheel, unit vectors: `along` its heading (the vehicle's
/// `rotation` turned by `steer_degrees`, laid onto the ground of `normal`) and `across`
/// it, to the right.
struct TyreAxes {
  Vec3 along{0.0f, 0.0f, 1.0f};
  Vec3 across{1.0f, 0.0f, 0.0f};
};
TyreAxes tyre_axes(const Quat& rotation, const Vec3& normal, float steer_degrees);

/// What brings a wheel's `share` (kilograms) to rest along its heading within `step`
/// seconds: its `speed` that way and the pull of the slope (`slope`, the y of the
/// heading), newtons. Brakes and resistance hold up to this, so a braked vehicle on a
/// hill stays put.
float stop_force(float share, float speed, float slope, float step);
/// The same sideways: the tyres take out half a slide each step and, like the brakes,
/// the pull of a slope across them, so a vehicle parked across a hill does not drift.
float side_stop_force(float share, float speed, float slope, float step);

/// Where the tyre forces act: nearer the height of the centre of mass than the
/// `contact` is, as anti-roll bars and geometry make them, so the body leans into a
/// turn and pitches under power without tipping over at the grip's limit.
Vec3 tyre_force_point(const Vec3& contact, const Vec3& centre_of_mass, const Vec3& up);

/// How fast the rim turns, m/s: with the ground (`ground_speed`) or, for a wheel short
/// of grip under the engine's throttle (`spinning`), ahead of it by as much as its
/// forward curve's extremum slip says it must spin before it bites (12 m/s at most:
/// enough to read as spinning on screen).
float rim_speed(float ground_speed, bool spinning, float throttle, float forward_slip);

}  // namespace tb
