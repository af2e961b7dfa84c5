#pragma once
// What a vehicle is authored with, and how its tyres' friction curves turn into grip.
// A vehicle's forward is its local +Z, its right +X, up +Y.
#include "engine/core/math.h"

namespace tb {

/// How a vehicle drives. Authored on the VehicleController.
struct VehicleTuning {
  float top_speed_kmh = 60.0f;      ///< the drive never accelerates beyond this, km/h
  float reverse_speed_kmh = 25.0f;  ///< the same backwards, km/h (never above the top speed)
  float acceleration = 6.0f;        ///< m/s² of drive at full throttle in the 60 km/h gear
  float braking = 12.0f;            ///< m/s² of brake at full brake, within the tyres' grip
  float max_steer_degrees = 30.0f;  ///< angle of the steered wheels at full steering, degrees
  float cornering = 14.0f;          ///< most sideways acceleration steering asks for, m/s²
  float wheelbase = 2.5f;           ///< metres between the axles: with cornering, the lock at speed
};

/// The tyres' hold on the ground, each 0 (none) to 1 (normal ground).
struct Grip {
  float traction = 1.0f;  ///< share of drive and brake force passed to the ground
  float side = 1.0f;      ///< how firmly the tyres stop a sideways slide
};

/// Extremum slip of a friction curve on normal ground: full grip at this or below.
inline constexpr float normal_extremum_slip = 0.3f;

/// Traction from the forward friction curve's extremum slip: 1 at 0.3 or below,
/// 0.93 at 8, 0.87 at 15. The later a curve peaks, the more the wheel spins before it
/// bites.
float traction_from_slip(float forward_extremum_slip);
/// Side grip from the sideways curve's extremum slip: 1 at 0.3 or below, falling
/// faster than traction (0.6 at 4, 0.42 at 8), so high values slide.
float side_grip_from_slip(float sideways_extremum_slip);

/// Metres per second in one km/h.
inline constexpr float mps_per_kmh = 1.0f / 3.6f;

}  // namespace tb
