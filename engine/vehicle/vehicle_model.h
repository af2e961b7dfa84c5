#pragma once
// The arcade driving model: what one physics step on the ground does to a vehicle's
// heading and velocity. Plain functions of their inputs; the vehicle controller feeds
// them its body's state and hands the result back to the body before physics applies
// drag and moves the object. A vehicle's forward is its local +Z, its right +X, up +Y.
#include "engine/core/math.h"

namespace tb {

/// How a vehicle drives. Authored on the VehicleController.
struct VehicleTuning {
  float top_speed_kmh = 60.0f;      ///< the drive never accelerates beyond this, km/h
  float reverse_speed_kmh = 25.0f;  ///< the same backwards, km/h (never above the top speed)
  float acceleration = 6.0f;        ///< m/s² at full throttle with full traction
  float braking = 12.0f;            ///< m/s² at full brake with full traction
  float max_steer_degrees = 30.0f;  ///< angle of the steered wheels at full steering, degrees
  float max_turn_rate = 90.0f;      ///< fastest heading change at full steering, degrees/s
  float cornering = 14.0f;          ///< most sideways acceleration steering asks for, m/s²
  float wheelbase = 2.5f;           ///< metres between the axles: sets the tightest turn
};

/// The driver's side of a step.
struct DriveCommand {
  float throttle = 0.0f;  ///< -1 (full reverse) to 1 (full ahead)
  float steering = 0.0f;  ///< -1 (full left) to 1 (full right)
  float brake = 0.0f;     ///< 0 to 1
  bool engine_running = false;
};

/// The tyres' hold on the ground, each 0 (none) to 1 (normal ground).
struct Grip {
  float traction = 1.0f;  ///< share of drive and brake force passed to the ground
  float side = 1.0f;      ///< how firmly the tyres stop a sideways slide
};

/// Extremum slip of a friction curve on normal ground: full grip at this or below.
inline constexpr float normal_extremum_slip = 0.3f;

/// Traction from the forward friction curve's extremum slip: 1 at 0.3 or below,
/// about a half at 8, a third at 15. The later a curve peaks, the more the wheel
/// spins before it bites.
float traction_from_slip(float forward_extremum_slip);
/// Side grip from the sideways curve's extremum slip: 1 at 0.3 or below, falling
/// faster than traction (about 0.26 at 4, 0.14 at 8), so high values slide.
float side_grip_from_slip(float sideways_extremum_slip);

/// Outcome of one step.
struct DriveStep {
  Vec3 velocity{0.0f};        ///< new world velocity, m/s; the vertical part is kept
  float turn_degrees = 0.0f;  ///< heading change about world up, degrees; positive turns right
  float forward_speed = 0.0f; ///< m/s along the new heading, negative when backing
};

/// One step of step seconds on the ground. forward: the vehicle's heading as a
/// horizontal unit vector; velocity: the body's world velocity (after last step's
/// drag). The drive accelerates only with the engine running and never past the top
/// (or reverse) speed; a vehicle already faster, because its top speed was lowered,
/// slows at the braking rate. The brake slows towards a standstill and never through
/// it. Steering turns in proportion to speed up to the tightest turn the wheelbase
/// and steer angle allow, capped by the turn rate and, when fast, by the cornering
/// limit; a standing vehicle does not turn. The tyres carry the velocity round with
/// the heading as far as their side grip allows; the rest is a slide, which the side
/// grip then bleeds off.
DriveStep drive_step(const VehicleTuning& tuning, const DriveCommand& command, const Grip& grip, const Vec3& forward,
                     const Vec3& velocity, float step);

/// Metres per second in one km/h.
inline constexpr float mps_per_kmh = 1.0f / 3.6f;

}  // namespace tb
