#pragma once
// A tyre on the ground: what the ground asks to roll through it, and which forces the
// tyre passes within its grip. Plain functions of their inputs.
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

}  // namespace tb
